#include "docimport/list_labels.hpp"

#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace docimport {
namespace {

enum class Numeral { Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman };

Numeral numeral_of(std::string_view format) {
    if (format == "A" || format == "upperLetter") return Numeral::UpperLetter;
    if (format == "a" || format == "lowerLetter") return Numeral::LowerLetter;
    if (format == "I" || format == "upperRoman") return Numeral::UpperRoman;
    if (format == "i" || format == "lowerRoman") return Numeral::LowerRoman;
    return Numeral::Decimal;
}

std::string letters(std::uint64_t n, char first) {
    std::string out;
    while (n != 0) {
        out.insert(out.begin(), static_cast<char>(first + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return out;
}

std::string roman(std::uint64_t n, bool small) {
    static constexpr std::array<std::pair<std::uint64_t, std::string_view>, 13> kPairs = {{
        {1000, "M"},
        {900, "CM"},
        {500, "D"},
        {400, "CD"},
        {100, "C"},
        {90, "XC"},
        {50, "L"},
        {40, "XL"},
        {10, "X"},
        {9, "IX"},
        {5, "V"},
        {4, "IV"},
        {1, "I"},
    }};
    std::string out;
    for (const auto& [value, text] : kPairs) {
        while (n >= value) {
            out += text;
            n -= value;
        }
    }
    if (small) {
        for (char& c : out) c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string list_numeral(std::uint64_t n, std::string_view format) {
    std::string numeral;
    switch (numeral_of(format)) {
        case Numeral::Decimal:
            numeral = std::to_string(n);
            break;
        case Numeral::UpperLetter:
            numeral = letters(n, 'A');
            break;
        case Numeral::LowerLetter:
            numeral = letters(n, 'a');
            break;
        case Numeral::UpperRoman:
            numeral = n <= 3999 ? roman(n, false) : std::to_string(n);
            break;
        case Numeral::LowerRoman:
            numeral = n <= 3999 ? roman(n, true) : std::to_string(n);
            break;
    }
    return numeral;
}

std::string list_number_label(std::uint64_t n, std::string_view format) {
    return list_numeral(n, format) + ".";
}

std::optional<std::string> shown_bullet(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t pos = 0;
    const char32_t c = base::utf8::next(text, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD)
        return std::nullopt;
    return std::string(text.substr(0, pos));
}

}  // namespace docimport
