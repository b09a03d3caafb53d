#include "shell/log_level.hpp"

#include <gtest/gtest.h>

#include "platform/tests/environment_guard.hpp"

namespace shell {
namespace {

using base::LogLevel;

TEST(ParseLogLevel, ReadsEveryLevelNameInAnyCaseAndWarnForAnythingElse) {
    const std::pair<std::optional<std::string_view>, LogLevel> cases[] = {
        {"error", LogLevel::Error},   {"WARN", LogLevel::Warn},       {"Info", LogLevel::Info},
        {"dEbUg", LogLevel::Debug},   {"TRACE", LogLevel::Trace},     {"debug ", LogLevel::Warn},
        {"warning", LogLevel::Warn},  {"off", LogLevel::Warn},        {"", LogLevel::Warn},
        {"\xff\xfe", LogLevel::Warn}, {std::nullopt, LogLevel::Warn},
    };
    for (const auto& [value, level] : cases) {
        EXPECT_EQ(parse_log_level(value), level) << value.value_or("(unset)");
    }
}

TEST(ParseLogLevel, ReadsTheEnvironment) {
    {
        platform::testing::EnvironmentGuard guard("VESKAR_LOG", "Debug");
        EXPECT_EQ(parse_log_level(), LogLevel::Debug);
    }
    platform::testing::EnvironmentGuard guard("VESKAR_LOG", std::nullopt);
    EXPECT_EQ(parse_log_level(), LogLevel::Warn);
}

}  // namespace
}  // namespace shell
