#pragma once

#include <string>
#include <string_view>

namespace text_engine {

// The text in lower case by Unicode's full mapping, without regard to language.
std::string lower_case(std::string_view text);

}  // namespace text_engine
