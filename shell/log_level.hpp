#pragma once

#include <optional>
#include <string_view>

#include "base/log.hpp"

namespace shell {

// The environment variable that sets the highest level logged.
inline constexpr const char* log_level_variable = "VESKAR_LOG";

// A level name in any case of its ASCII letters; anything else, and no value, gives Warn.
base::LogLevel parse_log_level(std::optional<std::string_view> value);

// The level that VESKAR_LOG asks for.
base::LogLevel parse_log_level();

}  // namespace shell
