#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace models {

// "TOML parse error at line L, column C", the offending line with a marker under the fault, and the
// reason; lines and columns count from 1.
std::string toml_message(std::string_view text, std::size_t line, std::size_t column,
                         std::string_view reason);

}  // namespace models
