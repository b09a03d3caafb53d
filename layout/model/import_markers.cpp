#include "layout/model/import_markers.hpp"

#include <algorithm>
#include <charconv>

#include "base/utf8.hpp"

namespace layout::model {
namespace {

constexpr double kListIndent = 14.0;
constexpr std::uint8_t kMaxListLevel = 8;

struct MarkerNumber {
    NumberStyle style = NumberStyle::Arabic;
    std::uint32_t value = 0;
};

std::optional<std::uint32_t> u32_of(std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Digits, or the numbers of several levels joined by "." ("2.1"), of which the last is this level's.
std::optional<std::uint32_t> arabic_of(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return u32_of(text);
    for (std::string_view rest = text.substr(0, dot); !rest.empty();) {
        const std::size_t next = rest.find('.');
        if (!u32_of(rest.substr(0, next))) return std::nullopt;
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return u32_of(text.substr(dot + 1));
}

bool all_of_case(std::string_view text, bool upper) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [upper](char c) {
        return upper ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z');
    });
}

// Letters in bijective base 26, all of one case: a is 1, z 26, aa 27.
std::optional<MarkerNumber> letters_of(std::string_view text) {
    constexpr std::size_t kMostLetters = 2;  // zz is item 702
    if (text.size() > kMostLetters) return std::nullopt;
    const bool upper = all_of_case(text, true);
    if (!upper && !all_of_case(text, false)) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) value = value * 26 + static_cast<std::uint32_t>((c | 0x20) - 'a' + 1);
    return MarkerNumber{upper ? NumberStyle::LettersUpper : NumberStyle::LettersLower, value};
}

// A Roman numeral as composition writes it, all of one case.
std::optional<MarkerNumber> roman_of(std::string_view text) {
    const bool upper = all_of_case(text, true);
    if (!upper && !all_of_case(text, false)) return std::nullopt;
    const auto digit = [](char c) -> std::uint32_t {
        switch (c | 0x20) {
            case 'i':
                return 1;
            case 'v':
                return 5;
            case 'x':
                return 10;
            case 'l':
                return 50;
            case 'c':
                return 100;
            case 'd':
                return 500;
            case 'm':
                return 1000;
            default:
                return 0;
        }
    };
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t here = digit(text[i]);
        if (here == 0 || sum > 4000) return std::nullopt;
        const std::int64_t next = i + 1 < text.size() ? digit(text[i + 1]) : 0;
        sum += here < next ? -here : here;
    }
    if (sum <= 0 || sum > 3999) return std::nullopt;
    const auto value = static_cast<std::uint32_t>(sum);
    std::string canonical = format_roman(value);
    if (!upper)
        std::transform(canonical.begin(), canonical.end(), canonical.begin(),
                       [](char c) { return static_cast<char>(c | 0x20); });
    if (canonical != text) return std::nullopt;
    return MarkerNumber{upper ? NumberStyle::RomanUpper : NumberStyle::RomanLower, value};
}

// Letters that are also a Roman numeral ("i", "c", "iv") go on as the list open at their level goes, when
// that list is of their case; a new list is Roman when it starts at one or its numeral has more than one
// letter.
std::optional<MarkerNumber> number_of(std::string_view text, std::optional<NumberStyle> open) {
    if (const auto value = arabic_of(text)) return MarkerNumber{NumberStyle::Arabic, *value};
    const auto roman = roman_of(text);
    const auto letters = letters_of(text);
    if (roman && open == roman->style) return roman;
    if (letters && open == letters->style) return letters;
    if (roman && (roman->value == 1 || text.size() > 1)) return roman;
    if (letters) return letters;
    return roman;
}

char32_t first_character(std::string_view text) {
    std::size_t pos = 0;
    return base::utf8::next(text, pos);
}

}  // namespace

std::optional<List> ImportMarkers::list_for(std::string_view marker, std::uint8_t level) {
    if (marker.empty()) return std::nullopt;
    List list;
    list.level = std::min(level, kMaxListLevel);
    list.indent = kListIndent;
    std::size_t end = marker.size();
    while (end > 0 && (marker[end - 1] == '.' || marker[end - 1] == ')' || marker[end - 1] == ':' ||
                       marker[end - 1] == ']'))
        --end;
    std::string_view stripped = marker.substr(0, end);
    // What stands before the number, as the brackets of "(a)" or the word of "Step 3:", has no place in a
    // list of the model: the number and what follows it are kept, where the label would be a bullet.
    if (const std::size_t space = stripped.rfind(' '); space != std::string_view::npos)
        stripped.remove_prefix(space + 1);
    while (!stripped.empty() && (stripped.front() == '(' || stripped.front() == '['))
        stripped.remove_prefix(1);
    const std::string_view suffix = marker.substr(end);
    const std::size_t at = list.level;
    const auto number = stripped.empty() || stripped == "+" || stripped == "-"
                            ? std::nullopt
                            : number_of(stripped, styles_[at]);
    if (!number) {
        list.kind = Bullet{stripped.empty() || stripped == "+" || stripped == "-"
                               ? static_cast<char32_t>(marker.front())
                               : first_character(marker)};
        return list;
    }
    Numbered numbered{number->style, std::nullopt, suffix.empty() ? "." : std::string(suffix)};
    const std::uint32_t counted = counters_[at] == UINT32_MAX ? UINT32_MAX : counters_[at] + 1;
    if (number->value != counted) numbered.start = number->value;
    counters_[at] = number->value;
    styles_[at] = number->style;
    for (std::size_t deeper = at + 1; deeper < kLevels; ++deeper) {
        counters_[deeper] = 0;
        styles_[deeper].reset();
    }
    list.kind = numbered;
    return list;
}

}  // namespace layout::model
