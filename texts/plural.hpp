#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "texts/language.hpp"

namespace texts {

// The forms of one counted message, each with "{n}". Languages without a few form repeat their
// other text in `few`.
struct PluralForms {
    std::string_view one;
    std::string_view few;
    std::string_view other;
};

enum class PluralCategory { One, Few, Other };

PluralCategory plural_category(Language language, std::uint32_t count);

std::string_view plural_form(const PluralForms& forms, PluralCategory category);

// The form for `count` in the current language with "{n}" replaced by the count in plain digits.
std::string plural_text(const PluralForms& forms, std::uint32_t count);

}  // namespace texts
