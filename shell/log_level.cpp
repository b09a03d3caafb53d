#include "shell/log_level.hpp"

#include <array>
#include <cstdlib>
#include <utility>

namespace shell {
namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

base::LogLevel parse_log_level(std::optional<std::string_view> value) {
    static constexpr std::array<std::pair<std::string_view, base::LogLevel>, 5> names{{
        {"error", base::LogLevel::Error},
        {"warn", base::LogLevel::Warn},
        {"info", base::LogLevel::Info},
        {"debug", base::LogLevel::Debug},
        {"trace", base::LogLevel::Trace},
    }};
    if (!value) return base::LogLevel::Warn;
    for (const auto& [name, level] : names) {
        if (equal_ignoring_ascii_case(*value, name)) return level;
    }
    return base::LogLevel::Warn;
}

base::LogLevel parse_log_level() {
    const char* value = std::getenv(log_level_variable);
    if (value == nullptr) return parse_log_level(std::nullopt);
    return parse_log_level(std::string_view(value));
}

}  // namespace shell
