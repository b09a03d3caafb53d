#include "ai_bridge/line_reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <variant>

namespace ai_bridge {
namespace {

// What the reader hands out, one entry a call until the end.
using Got = std::variant<std::string, LineEnd>;

std::vector<Got> read_all(std::string_view input, std::size_t max_line) {
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
    std::fflush(file);
    std::rewind(file);
    LineReader reader(::fileno(file), max_line);
    std::vector<Got> got;
    while (true) {
        auto line = reader.next();
        if (!line && line.error() == LineEnd::ended) break;
        got.push_back(line ? Got(*line) : Got(line.error()));
    }
    std::fclose(file);
    return got;
}

TEST(LineReader, HandsOutLinesAndPassesOverLongOnes) {
    struct Case {
        std::string input;
        std::vector<Got> expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a\n\nbc", {"a", "", "bc"}},
        {"12345678\n", {"12345678"}},                        // exactly the limit
        {"123456789\nnext\n", {LineEnd::too_long, "next"}},  // one past it, its end in the same read
        {std::string(200000, 'x') + "\nafter", {LineEnd::too_long, "after"}},
        {std::string(200000, 'x'), {LineEnd::too_long}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.input, 8), c.expected) << c.input.substr(0, 20);
}

TEST(LineReader, AnswersALongLineBeforeItEnds) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::atomic<std::size_t> written = 0;
    std::thread writer([&] {
        const std::string chunk(64 * 1024, 'x');
        for (int i = 0; i < 1600; ++i) {  // 100 MiB
            if (::write(fds[1], chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) break;
            written += chunk.size();
        }
        (void)!::write(fds[1], "\nok\n", 4);
        ::close(fds[1]);
    });
    LineReader reader(fds[0], 1024 * 1024);
    auto first = reader.next();
    // Reported once past the limit, while the writer is still far from done.
    EXPECT_LT(written.load(), std::size_t{8} * 1024 * 1024);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), LineEnd::too_long);
    auto second = reader.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "ok");
    writer.join();
    ::close(fds[0]);
}

}  // namespace
}  // namespace ai_bridge
