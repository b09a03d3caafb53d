#include "layout/model/numbering.hpp"

#include <algorithm>
#include <cctype>

namespace layout::model {

std::string format_numbering(std::uint32_t number, NumberStyle style) {
    switch (style) {
        case NumberStyle::RomanUpper:
            return format_roman(number);
        case NumberStyle::RomanLower: {
            std::string text = format_roman(number);
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        }
        case NumberStyle::LettersUpper:
            return format_letters(number, true);
        case NumberStyle::LettersLower:
            return format_letters(number, false);
        case NumberStyle::Arabic:
            break;
    }
    return std::to_string(number);
}

std::string format_roman(std::uint32_t number) {
    if (number == 0 || number > 3999) return std::to_string(number);
    struct Entry {
        std::uint32_t value;
        const char* text;
    };
    static constexpr Entry table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    std::string out;
    for (const Entry& entry : table) {
        while (number >= entry.value) {
            out += entry.text;
            number -= entry.value;
        }
    }
    return out;
}

std::string format_letters(std::uint32_t number, bool upper) {
    std::string out;
    const char base = upper ? 'A' : 'a';
    while (number > 0) {
        number -= 1;
        out.push_back(static_cast<char>(base + number % 26));
        number /= 26;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace layout::model
