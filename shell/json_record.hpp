#pragma once

#include <expected>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/json_parse.hpp"
#include "shell/state_file_error.hpp"

namespace shell {

// Parses a state file whose top-level object may not repeat any of `keys`; other keys may repeat.
std::expected<base::json::Value, StateFileError> parse_record(std::string_view text,
                                                              std::span<const std::string_view> keys);

// A string that must be one of `names`; its index.
std::expected<std::size_t, base::json::ReadError> read_name(const base::json::Value& value,
                                                            std::span<const std::string_view> names);

}  // namespace shell
