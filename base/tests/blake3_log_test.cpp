#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/blake3.hpp"
#include "base/log.hpp"

TEST(Blake3, MatchesThePublishedVectors) {
    EXPECT_EQ(base::to_hex(base::blake3(std::string_view())),
              "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    // The official test vectors use the repeating input 0, 1, ..., 250, 0, 1, ...
    std::vector<std::uint8_t> input(1025);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<std::uint8_t>(i % 251);
    EXPECT_EQ(base::to_hex(base::blake3(std::span(input.data(), 1))),
              "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213");
    base::Blake3 split;
    split.update(std::span(input.data(), 500));
    split.update(std::span(input.data() + 500, input.size() - 500));
    EXPECT_EQ(split.finish(), base::blake3(input));
}

TEST(Log, FiltersByLevelAndReachesTheSink) {
    std::vector<std::string> lines;
    base::set_log_sink([&](base::LogLevel level, std::string_view target, std::string_view message) {
        lines.push_back(base::format_log_line(level, target, message));
    });
    base::set_max_log_level(base::LogLevel::Info);
    base::log(base::LogLevel::Warn, "doc::store", "disk full");
    base::log(base::LogLevel::Debug, "doc::store", "dropped");
    base::set_log_sink({});
    base::set_max_log_level(base::LogLevel::Warn);
    EXPECT_EQ(lines, (std::vector<std::string>{"[WARN doc::store] disk full"}));
}
