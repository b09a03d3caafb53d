#include "layout/idml/idml_tabs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/utf8.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using layout::model::TabAlignKind;
using layout::model::TabStop;

namespace {

constexpr std::size_t kMaxTabs = 100;

constexpr std::array<std::pair<TabAlignKind, std::string_view>, 4> kAlignments = {{
    {TabAlignKind::Left, "LeftAlign"},
    {TabAlignKind::Center, "CenterAlign"},
    {TabAlignKind::Right, "RightAlign"},
    {TabAlignKind::Decimal, "CharacterAlign"},
}};

std::string character_text(char32_t c) {
    std::string out;
    base::utf8::append(out, c);
    return escape_idml_text(out);
}

std::optional<char32_t> first_character(pugi::xml_node record, std::string_view name) {
    const auto text = first_child_text(idml_child_element(record, name));
    if (!text || text->empty()) return std::nullopt;
    std::size_t pos = 0;
    const char32_t c = base::utf8::next(*text, pos);
    if (c < 0x20) return std::nullopt;
    return c;
}

}  // namespace

std::string idml_tab_list(const std::vector<TabStop>& tabs) {
    std::string out = "<TabList type=\"list\">";
    for (const TabStop& tab : tabs) {
        std::string_view alignment = "LeftAlign";
        for (const auto& [kind, name] : kAlignments)
            if (kind == tab.align.kind) alignment = name;
        const char32_t on = tab.align.kind == TabAlignKind::Decimal ? tab.align.decimal : U'.';
        out += fmt::format(
            "<ListItem type=\"record\"><Alignment type=\"enumeration\">{}</Alignment><AlignmentCharacter "
            "type=\"string\">{}</AlignmentCharacter><Leader type=\"string\">{}</Leader><Position "
            "type=\"unit\">{}</Position></ListItem>",
            alignment, character_text(on), tab.leader ? character_text(*tab.leader) : std::string(),
            idml_number(tab.position));
    }
    return out + "</TabList>";
}

std::optional<std::vector<TabStop>> read_idml_tab_list(pugi::xml_node element) {
    const pugi::xml_node list = idml_child_element(idml_child_element(element, "Properties"), "TabList");
    if (!list) return std::nullopt;
    std::vector<TabStop> tabs;
    for (pugi::xml_node record : list.children()) {
        if (!is_element_named(record, "ListItem")) continue;
        if (tabs.size() == kMaxTabs) break;
        const auto position = first_child_text(idml_child_element(record, "Position"));
        const auto at = position ? parse_decimal(trim_space(*position)) : std::nullopt;
        if (!at || !std::isfinite(*at)) continue;
        TabStop tab;
        tab.position = static_cast<float>(std::clamp(*at, 0.0, 10'000.0));
        const auto alignment = first_child_text(idml_child_element(record, "Alignment"));
        for (const auto& [kind, name] : kAlignments)
            if (alignment && trim_space(*alignment) == name) tab.align.kind = kind;
        if (tab.align.kind == TabAlignKind::Decimal)
            tab.align.decimal = first_character(record, "AlignmentCharacter").value_or(U'.');
        tab.leader = first_character(record, "Leader");
        tabs.push_back(tab);
    }
    return tabs;
}

}  // namespace layout::idml
