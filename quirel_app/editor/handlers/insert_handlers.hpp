#pragma once

#include <string_view>

#include "texts/language.hpp"

namespace quirel_app::editor::text {

// The date format a new date variable takes in the interface language ("dd" day, "MM" month, "yyyy" year).
std::string_view date_format_for(texts::Language language);

}  // namespace quirel_app::editor::text
