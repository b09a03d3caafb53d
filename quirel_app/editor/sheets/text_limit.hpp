#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quirel_app::editor::sheets {

// The first `count` characters (code points) of the text.
std::string first_chars(std::string_view text, std::size_t count);

}  // namespace quirel_app::editor::sheets
