#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ai_bridge::toml_scan {

// What a TOML parse would say of `[table.entry]`: nothing when the text holds no such table, else
// its "command" ("" when that is missing or not a string). A quick scan of the plain layouts a
// settings file is written in (tables as headers, one-line strings, integers, booleans, arrays),
// building no tree. Anything else, and anything invalid, it leaves to the parser: then it gives
// no answer at all, the outer nothing.
std::optional<std::optional<std::string>> entry_command(std::string_view text, std::string_view table,
                                                        std::string_view entry);

}  // namespace ai_bridge::toml_scan
