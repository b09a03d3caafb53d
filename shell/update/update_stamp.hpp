#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell::update {

// "update-check.json" in the data folder: when the last check that did not fail ended, in seconds
// since 1970.
inline constexpr std::string_view update_stamp_name = "update-check.json";

// The file's bytes: three lines, no line feed after the closing brace.
std::string update_stamp_text(std::uint64_t last_check);
// `last_check` once, a non-negative integer, other members ignored; or the array holding just it.
std::optional<std::uint64_t> read_update_stamp_text(std::string_view text);

// None when there is no data folder or no usable stamp.
std::optional<std::uint64_t> read_update_stamp();
// Replaces the stamp through a flushed sibling; a failure is silently ignored, the next check
// simply runs again.
void write_update_stamp(std::uint64_t now);

}  // namespace shell::update
