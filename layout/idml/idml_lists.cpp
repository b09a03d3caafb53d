#include "layout/idml/idml_lists.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "docimport/xml_tree.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::uint8_t kMaxLevel = 8;  // the deepest level our layout counts

constexpr std::array<std::pair<std::string_view, NumberStyle>, 5> kFormats{{
    {"1, 2, 3, 4...", NumberStyle::Arabic},
    {"I, II, III, IV...", NumberStyle::RomanUpper},
    {"i, ii, iii, iv...", NumberStyle::RomanLower},
    {"A, B, C, D...", NumberStyle::LettersUpper},
    {"a, b, c, d...", NumberStyle::LettersLower},
}};

std::string_view format_name(NumberStyle style) {
    for (const auto& [name, value] : kFormats) {
        if (value == style) return name;
    }
    return kFormats[0].first;
}

// The number, then the suffix, then a tab, as the expression's metacharacters say it; a caret of the suffix
// doubled.
std::string numbering_expression(std::string_view suffix) {
    std::string out = "^#";
    for (char c : suffix) out += c == '^' ? std::string("^^") : std::string(1, c);
    return out + "^t";
}

// What follows the number in an expression, up to a closing tab; other metacharacters (the numbers of
// higher levels among them) are left out, as our lists show none.
std::string suffix_of_expression(std::string_view expression) {
    const std::size_t number = expression.rfind("^#");
    if (number == std::string_view::npos) return {};
    std::string_view tail = expression.substr(number + 2);
    if (tail.ends_with("^t")) tail.remove_suffix(2);
    std::string out;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (tail[i] != '^') {
            out += tail[i];
        } else if (i + 1 < tail.size()) {
            if (tail[++i] == '^') out += '^';
        }
    }
    return out;
}

std::optional<char32_t> bullet_character(pugi::xml_node element) {
    const pugi::xml_node bullet = idml_child_element(idml_child_element(element, "Properties"), "BulletChar");
    if (!bullet) return std::nullopt;
    // A glyph id names no character.
    if (idml_attribute(bullet, "BulletCharacterType") == "GlyphWithFont") return std::nullopt;
    const auto value =
        docimport::parse_unsigned(idml_attribute(bullet, "BulletCharacterValue").value_or(""), 0x10FFFF);
    if (!value || *value < 0x20 || (*value >= 0xD800 && *value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(*value);
}

bool names_a_list_setting(pugi::xml_node element) {
    for (std::string_view name : {"NumberingLevel", "NumberingFormat", "NumberingExpression",
                                  "NumberingContinue", "NumberingStartAt"}) {
        if (idml_property(element, name)) return true;
    }
    return bullet_character(element).has_value();
}

// The settings the element names, over `list`.
void apply_list_settings(pugi::xml_node element, List& list) {
    if (const auto level = idml_number_attribute(element, "NumberingLevel")) {
        list.level = static_cast<std::uint8_t>(std::clamp(*level, 1.0, kMaxLevel + 1.0) - 1.0);
    }
    if (auto* bullet = std::get_if<Bullet>(&list.kind)) {
        if (const auto character = bullet_character(element)) bullet->character = *character;
        return;
    }
    auto& numbered = std::get<Numbered>(list.kind);
    if (const auto format = idml_property(element, "NumberingFormat")) {
        numbered.style = NumberStyle::Arabic;
        for (const auto& [name, style] : kFormats) {
            if (*format == name) numbered.style = style;
        }
    }
    if (const auto expression = idml_property(element, "NumberingExpression"))
        numbered.suffix = suffix_of_expression(*expression);
    // The start value counts only where numbering does not continue from the paragraphs before.
    const auto continues = idml_attribute(element, "NumberingContinue");
    const auto start = idml_number_attribute(element, "NumberingStartAt");
    const auto start_value = [&] {
        return static_cast<std::uint32_t>(std::clamp(start.value_or(1.0), 0.0, 4294967295.0));
    };
    if (continues == "true") {
        numbered.start = std::nullopt;
    } else if (continues == "false") {
        numbered.start = start_value();
    } else if (start && numbered.start) {
        numbered.start = start_value();
    }
}

}  // namespace

IdmlAttributes idml_list_attributes(const std::optional<List>& list) {
    if (!list) return {" BulletsAndNumberingListType=\"NoList\"", ""};
    IdmlAttributes out;
    auto& [attributes, properties] = out;
    const unsigned level = std::min(list->level, kMaxLevel) + 1u;
    if (const auto* bullet = std::get_if<Bullet>(&list->kind)) {
        attributes = fmt::format(" BulletsAndNumberingListType=\"BulletList\" NumberingLevel=\"{}\"", level);
        properties =
            fmt::format("<BulletChar BulletCharacterType=\"UnicodeOnly\" BulletCharacterValue=\"{}\"/>",
                        static_cast<std::uint32_t>(bullet->character));
        return out;
    }
    const auto& numbered = std::get<Numbered>(list->kind);
    attributes = fmt::format(
        " BulletsAndNumberingListType=\"NumberedList\" NumberingLevel=\"{}\" NumberingExpression=\"{}\"",
        level, escape_idml_text(numbering_expression(numbered.suffix)));
    attributes += numbered.start
                      ? fmt::format(" NumberingContinue=\"false\" NumberingStartAt=\"{}\"", *numbered.start)
                      : std::string(" NumberingContinue=\"true\"");
    properties =
        fmt::format("<NumberingFormat type=\"string\">{}</NumberingFormat>", format_name(numbered.style));
    return out;
}

ThreeState<List> read_idml_list(pugi::xml_node element, const std::optional<List>& inherited) {
    const auto type = idml_attribute(element, "BulletsAndNumberingListType");
    if (type == "NoList") return set_to_none<List>();
    List list;
    if (type == "BulletList" || type == "NumberedList") {
        const bool bullets = *type == "BulletList";
        if (inherited && std::holds_alternative<Bullet>(inherited->kind) == bullets) {
            list = *inherited;
        } else {
            list.kind =
                bullets ? ListKind{Bullet{}} : ListKind{Numbered{NumberStyle::Arabic, std::nullopt, "."}};
            list.level = inherited ? inherited->level : 0;
            list.indent = inherited ? inherited->indent : kReadListStep;
        }
    } else if (inherited && names_a_list_setting(element)) {
        list = *inherited;
    } else {
        return std::nullopt;
    }
    apply_list_settings(element, list);
    return std::optional<List>(std::move(list));
}

}  // namespace layout::idml
