#include "docimport/word_html_lists.hpp"

#include <array>
#include <utility>

#include "docimport/unicode_space.hpp"

namespace docimport {

std::optional<std::uint8_t> word_list_level(HtmlAttributes attributes) {
    const std::optional<std::string> value = style_property(attributes, "mso-list");
    if (!value) return std::nullopt;
    const std::size_t at = value->find("level");
    if (at == std::string::npos) return std::nullopt;
    std::size_t pos = at + 5;
    unsigned level = 0;
    while (pos < value->size() && (*value)[pos] >= '0' && (*value)[pos] <= '9' && level < 100)
        level = level * 10 + static_cast<unsigned>((*value)[pos++] - '0');
    if (pos == at + 5 || level == 0) return std::nullopt;
    return static_cast<std::uint8_t>(std::min(level - 1, 8u));
}

bool holds_word_list_label(HtmlAttributes attributes) {
    return style_property(attributes, "mso-list") == std::optional<std::string>("ignore");
}

std::optional<std::string> word_list_marker(std::string_view label) {
    const std::string_view text = trim_white_space(label);
    if (text.empty()) return std::nullopt;
    // Symbol's bullet, Courier New's circle and Wingdings' square, as Word's bullets are written.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kBullets = {{
        {"\u00b7", "\u2022"},
        {"\uf0b7", "\u2022"},
        {"o", "\u25e6"},
        {"\u00a7", "\u25aa"},
    }};
    for (const auto& [written, shown] : kBullets) {
        if (text == written) return std::string(shown);
    }
    return std::string(text);
}

}  // namespace docimport
