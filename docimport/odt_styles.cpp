#include "docimport/odt_styles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "base/utf8.hpp"
#include "docimport/import_colour.hpp"
#include "docimport/length_units.hpp"
#include "docimport/list_labels.hpp"
#include "docimport/style_roles.hpp"

namespace docimport {
namespace {

constexpr int kChainLimit = 16;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool weight_is_bold(std::string_view value) {
    if (value == "bold") return true;
    const auto number = parse_unsigned(value, UINT64_MAX);
    return number && *number >= 600;
}

bool is_slanted(std::string_view value) {
    return value == "italic" || value == "oblique";
}

// "super", "sub" or a raise in percent, then the size; a raise of 0 is the baseline.
std::optional<ImportPosition> text_position(std::string_view value) {
    const std::string_view first = value.substr(0, value.find(' '));
    if (first == "super") return ImportPosition::Superscript;
    if (first == "sub") return ImportPosition::Subscript;
    if (!first.ends_with('%')) return std::nullopt;
    const std::string_view number = first.substr(0, first.size() - 1);
    if (number.empty()) return std::nullopt;
    const bool below = number.front() == '-';
    const std::string_view digits = below || number.front() == '+' ? number.substr(1) : number;
    if (digits.empty() || digits.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    if (digits.find_first_of("123456789") == std::string_view::npos) return ImportPosition::Normal;
    return below ? ImportPosition::Subscript : ImportPosition::Superscript;
}

void read_text_properties(pugi::xml_node properties, OdtStyle& style) {
    style.bold.reset();
    style.italic.reset();
    style.bold_complex.reset();
    style.italic_complex.reset();
    style.underline.reset();
    style.strike.reset();
    style.code.reset();
    style.upper.reset();
    style.small_caps.reset();
    style.hidden.reset();
    style.position.reset();
    style.colour.reset();
    if (auto v = xml_attribute(properties, "font-weight")) style.bold = weight_is_bold(*v);
    if (auto v = xml_attribute(properties, "font-style")) style.italic = is_slanted(*v);
    if (auto v = xml_attribute(properties, "font-weight-complex")) style.bold_complex = weight_is_bold(*v);
    if (auto v = xml_attribute(properties, "font-style-complex")) style.italic_complex = is_slanted(*v);
    if (auto v = xml_attribute(properties, "text-underline-style")) style.underline = *v != "none";
    if (auto v = xml_attribute(properties, "text-line-through-style")) style.strike = *v != "none";
    if (auto v = xml_attribute(properties, "text-position")) style.position = text_position(*v);
    if (auto v = xml_attribute(properties, "text-transform")) style.upper = *v == "uppercase";
    if (auto v = xml_attribute(properties, "font-variant")) style.small_caps = *v == "small-caps";
    if (auto v = xml_attribute(properties, "display")) style.hidden = *v == "none";
    if (auto v = xml_attribute(properties, "font-name")) {
        const std::string name = lowered(*v);
        style.code = name.find("mono") != std::string::npos || name.find("courier") != std::string::npos;
    }
    if (auto v = xml_attribute(properties, "color")) {
        if (const auto colour = hex_colour(*v)) style.colour = colour;
    }
    // The window's colour stands in for the one given.
    if (xml_attribute(properties, "use-window-font-color") == std::optional<std::string>("true"))
        style.colour.emplace();
}

std::optional<float> finite_number(std::string_view text) {
    const std::string number(text);
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A length as ODF writes one ("0.3937in", "1cm", "12pt"), in points.
std::optional<float> length_points(std::string_view text) {
    for (const auto& [unit, points] : kLengthUnits) {
        if (!text.ends_with(unit)) continue;
        const auto value = finite_number(text.substr(0, text.size() - unit.size()));
        if (!value) return std::nullopt;
        return *value * points;
    }
    return std::nullopt;
}

// A table column's width: relative to the other columns ("1500*") and as a length; LibreOffice writes both.
void read_column_properties(pugi::xml_node properties, OdtStyle& style) {
    if (const auto relative = xml_attribute(properties, "rel-column-width");
        relative && relative->ends_with('*'))
        style.relative_width = finite_number(std::string_view(*relative).substr(0, relative->size() - 1));
    if (const auto width = xml_attribute(properties, "column-width")) style.width = length_points(*width);
}

void read_paragraph_properties(pugi::xml_node properties, OdtStyle& style) {
    style.align.reset();
    style.page_break.reset();
    if (const auto margin = xml_attribute(properties, "margin-left")) {
        // A quarter inch a step, as the other formats' indents count.
        if (const auto points = length_points(*margin))
            style.indent = static_cast<std::uint8_t>(std::clamp(std::round(*points / 18.0f), 0.0f, 6.0f));
    }
    if (const auto before = xml_attribute(properties, "break-before")) style.page_break = *before == "page";
    const auto v = xml_attribute(properties, "text-align");
    if (!v) return;
    if (*v == "center") {
        style.align = ImportAlign::Center;
    } else if (*v == "end" || *v == "right") {
        style.align = ImportAlign::Right;
    } else if (*v == "justify") {
        style.align = ImportAlign::Justify;
    } else {
        style.align = ImportAlign::Start;
    }
}

std::string spaces_decoded(std::string_view name) {
    std::string out;
    for (std::size_t pos = 0; pos < name.size();) {
        if (name.substr(pos).starts_with("_20_")) {
            out += ' ';
            pos += 4;
        } else {
            out += name[pos++];
        }
    }
    return out;
}

// Calls `visit` on each style of the chain until it answers; gives the answer.
template <typename Visit>
auto walk_chain(const OdtStyles& styles, std::string_view name, Visit visit)
    -> std::invoke_result_t<Visit, const OdtStyle*, const std::string&> {
    std::string current(name);
    for (int step = 0; step < kChainLimit; ++step) {
        const auto found = styles.find(current);
        const OdtStyle* style = found == styles.end() ? nullptr : &found->second;
        if (auto answer = visit(style, current)) return answer;
        if (style == nullptr || !style->parent) break;
        current = *style->parent;
    }
    return {};
}

}  // namespace

void read_odt_styles(const XmlTree& tree, OdtStyles& styles) {
    const pugi::xml_node root = tree.root();
    for (pugi::xml_node node = next_element_in(root, root); node; node = next_element_in(node, root)) {
        if (local_name(node) != "style") continue;
        auto name = xml_attribute(node, "name");
        if (!name) continue;
        OdtStyle style;
        style.name = *name;
        style.display_name = xml_attribute(node, "display-name");
        style.parent = xml_attribute(node, "parent-style-name");
        style.list_style = xml_attribute(node, "list-style-name");
        for (pugi::xml_node child : node.children()) {
            if (is_named(child, "text-properties")) read_text_properties(child, style);
            if (is_named(child, "paragraph-properties")) read_paragraph_properties(child, style);
            if (is_named(child, "table-column-properties")) read_column_properties(child, style);
            if (is_named(child, "table-cell-properties") || is_named(child, "table-row-properties") ||
                is_named(child, "table-properties")) {
                if (auto v = xml_attribute(child, "background-color")) style.background = hex_colour(*v);
            }
        }
        styles[*name] = std::move(style);
    }
}

namespace {

// Every item's marker copies the text around its number, so a file can't make it long.
std::optional<std::string> short_affix(const std::optional<std::string>& text) {
    constexpr std::size_t kMostChars = 8;
    if (!text) return text;
    return first_chars(*text, kMostChars);
}

OdtListLevel read_list_level(pugi::xml_node child) {
    OdtListLevel level;
    const bool outline = local_name(child) == "outline-level-style";
    if (outline || local_name(child) == "list-level-style-number") {
        // An empty format numbers nothing, and the outline style numbers no heading unless it says how.
        level.text = xml_attribute(child, "num-format").value_or(outline ? "" : "1");
        level.kind = level.text.empty() ? OdtListLevel::Kind::Unmarked : OdtListLevel::Kind::Number;
        level.prefix = short_affix(xml_attribute(child, "num-prefix"));
        level.suffix = short_affix(xml_attribute(child, "num-suffix"));
        if (auto text = xml_attribute(child, "start-value")) {
            if (auto value = parse_unsigned(*text, UINT32_MAX); value && *value != 0) level.start = *value;
        }
        if (auto text = xml_attribute(child, "display-levels")) {
            if (auto value = parse_unsigned(*text, 10); value && *value != 0)
                level.display_levels = static_cast<std::uint8_t>(*value);
        }
        const pugi::xml_node alignment = first_child_named(first_child_named(child, "list-level-properties"),
                                                           "list-level-label-alignment");
        if (const auto followed = xml_attribute(alignment, "label-followed-by")) {
            if (*followed == "space") level.followed_by = " ";
            if (*followed == "nothing") level.followed_by.clear();
        }
    } else if (local_name(child) == "list-level-style-bullet") {
        level.kind = OdtListLevel::Kind::Bullet;
        const std::string bullet = xml_attribute(child, "bullet-char").value_or("");
        if (auto shown = shown_bullet(bullet)) level.text = std::move(*shown);
    }
    return level;
}

}  // namespace

void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles) {
    const pugi::xml_node root = tree.root();
    for (pugi::xml_node node = next_element_in(root, root); node; node = next_element_in(node, root)) {
        if (local_name(node) != "list-style" && local_name(node) != "outline-style") continue;
        auto name = xml_attribute(node, "name");
        if (!name) continue;
        std::array<OdtListLevel, 10> levels;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::size_t level = 1;
            if (auto text = xml_attribute(child, "level")) {
                if (auto value = parse_unsigned(*text, UINT64_MAX); value && *value != 0) {
                    level = static_cast<std::size_t>(std::min<std::uint64_t>(*value, 10));
                }
            }
            levels[level - 1] = read_list_level(child);
        }
        list_styles[*name] = std::move(levels);
    }
}

std::optional<std::string> odt_outline_style_name(const XmlTree& tree) {
    const pugi::xml_node outline = first_descendant_named(tree.root(), "outline-style");
    return outline ? xml_attribute(outline, "name") : std::nullopt;
}

std::string first_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

std::optional<std::string> odt_list_marker(const OdtListLevels* levels,
                                           std::span<const std::uint64_t> numbers) {
    if (numbers.empty()) return std::nullopt;
    const std::size_t depth = numbers.size() - 1;
    const auto bullet =
        std::string(list_bullet(static_cast<std::uint8_t>(std::min<std::size_t>(depth, 255))));
    if (levels == nullptr || depth >= levels->size()) return bullet;
    const OdtListLevel& level = (*levels)[depth];
    switch (level.kind) {
        case OdtListLevel::Kind::Number: {
            // The numbers of the enclosing levels that the label shows, each in its own level's format.
            const std::size_t shown = std::min<std::size_t>(level.display_levels, depth + 1);
            std::string label;
            for (std::size_t j = depth + 1 - shown; j <= depth; ++j) {
                const OdtListLevel& outer = (*levels)[j];
                if (!label.empty()) label += '.';
                label +=
                    list_numeral(numbers[j], outer.kind == OdtListLevel::Kind::Number ? outer.text : "1");
            }
            if (!level.prefix && !level.suffix) return label + ".";
            return level.prefix.value_or("") + label + level.suffix.value_or("");
        }
        case OdtListLevel::Kind::Unmarked: {
            std::string around = level.prefix.value_or("") + level.suffix.value_or("");
            if (around.empty()) return std::nullopt;
            return around;
        }
        case OdtListLevel::Kind::Bullet:
            if (!level.text.empty()) return level.text;
            return bullet;
        case OdtListLevel::Kind::Unset:
            break;
    }
    return bullet;
}

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name) {
    return walk_chain(styles, style_name, [](const OdtStyle* style, const std::string& name) {
        if (style != nullptr && style->display_name) return heading_level_of_style(*style->display_name);
        return heading_level_of_style(spaces_decoded(name));
    });
}

std::optional<std::string> odt_list_style(const OdtStyles& styles, std::string_view style_name) {
    return walk_chain(styles, style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->list_style : std::nullopt;
    });
}

ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name) {
    if (!style_name) return ImportAlign::Start;
    const auto align = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->align : std::nullopt;
    });
    return align.value_or(ImportAlign::Start);
}

bool odt_page_break(const OdtStyles& styles, const std::optional<std::string>& style_name) {
    if (!style_name) return false;
    const auto page_break = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->page_break : std::nullopt;
    });
    return page_break.value_or(false);
}

std::uint8_t odt_paragraph_indent(const OdtStyles& styles, const std::optional<std::string>& style_name) {
    if (!style_name) return 0;
    const auto indent = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->indent : std::nullopt;
    });
    return indent.value_or(0);
}

std::optional<ImportColour> odt_cell_background(const OdtStyles& styles,
                                                const std::optional<std::string>& style_name) {
    if (!style_name) return std::nullopt;
    return walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->background : std::nullopt;
    });
}

std::vector<float> odt_column_widths(const OdtStyles& styles,
                                     std::span<const std::optional<std::string>> column_styles) {
    const auto widths_by = [&](std::optional<float> OdtStyle::*width) {
        std::vector<float> out;
        for (const auto& name : column_styles) {
            const auto style = name ? styles.find(*name) : styles.end();
            if (style == styles.end() || !(style->second.*width) || !(*(style->second.*width) > 0.0f))
                return std::vector<float>{};
            out.push_back(*(style->second.*width));
        }
        return out;
    };
    std::vector<float> widths = widths_by(&OdtStyle::relative_width);
    return widths.empty() ? widths_by(&OdtStyle::width) : widths;
}

bool odt_hidden(const OdtStyles& styles, const std::optional<std::string>& style_name) {
    if (!style_name) return false;
    return walk_chain(styles, *style_name,
                      [](const OdtStyle* style, const std::string&) {
                          return style != nullptr ? style->hidden : std::nullopt;
                      })
        .value_or(false);
}

ScriptedFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                            const ScriptedFlags& scripted) {
    if (!style_name) return scripted;
    const RunFlags& inherited = scripted.flags;
    const auto resolve = [&](std::optional<bool> OdtStyle::*flag, bool fallback) {
        const auto value = walk_chain(styles, *style_name, [flag](const OdtStyle* style, const std::string&) {
            return style != nullptr ? style->*flag : std::nullopt;
        });
        return value.value_or(fallback);
    };
    RunFlags flags;
    flags.bold = resolve(&OdtStyle::bold, inherited.bold);
    flags.italic = resolve(&OdtStyle::italic, inherited.italic);
    flags.underline = resolve(&OdtStyle::underline, inherited.underline);
    flags.strike = resolve(&OdtStyle::strike, inherited.strike);
    flags.code = resolve(&OdtStyle::code, inherited.code);
    const auto position = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->position : std::nullopt;
    });
    flags.position = position.value_or(inherited.position);
    // Capitals win over small capitals where both are on.
    const bool upper = resolve(&OdtStyle::upper, inherited.caps == ImportCaps::AllCaps);
    const bool small_caps = resolve(&OdtStyle::small_caps, inherited.caps == ImportCaps::SmallCaps);
    flags.caps = upper ? ImportCaps::AllCaps : small_caps ? ImportCaps::SmallCaps : ImportCaps::Normal;
    const auto colour = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->colour : std::nullopt;
    });
    flags.colour = colour ? *colour : inherited.colour;
    return {flags, resolve(&OdtStyle::bold_complex, scripted.complex_bold),
            resolve(&OdtStyle::italic_complex, scripted.complex_italic)};
}

std::string_view list_bullet(std::uint8_t depth) {
    switch (depth % 3) {
        case 0:
            return "\u2022";
        case 1:
            return "\u25e6";
        default:
            return "\u25aa";
    }
}

}  // namespace docimport
