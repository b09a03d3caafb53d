#include "texts/plural.hpp"

#include <charconv>

#include "texts/fill_placeholders.hpp"

namespace texts {

PluralCategory plural_category(Language language, std::uint32_t count) {
    switch (static_cast<Language>(record_index(language))) {
        case Language::French:
            return count <= 1 ? PluralCategory::One : PluralCategory::Other;
        case Language::Slovak:
            if (count == 1) return PluralCategory::One;
            return count >= 2 && count <= 4 ? PluralCategory::Few : PluralCategory::Other;
        case Language::Romanian: {
            if (count == 1) return PluralCategory::One;
            const std::uint32_t rest = count % 100;
            return count == 0 || (rest >= 1 && rest <= 19) ? PluralCategory::Few : PluralCategory::Other;
        }
        default:
            return count == 1 ? PluralCategory::One : PluralCategory::Other;
    }
}

std::string_view plural_form(const PluralForms& forms, PluralCategory category) {
    switch (category) {
        case PluralCategory::One:
            return forms.one;
        case PluralCategory::Few:
            return forms.few;
        case PluralCategory::Other:
            break;
    }
    return forms.other;
}

std::string plural_text(const PluralForms& forms, std::uint32_t count) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), count).ptr;
    const std::string_view form = plural_form(forms, plural_category(current_language(), count));
    return fill_placeholders(form, {{"n", std::string_view(digits, static_cast<std::size_t>(end - digits))}});
}

}  // namespace texts
