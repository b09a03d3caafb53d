#include "docimport/odt_styles.hpp"

#include <algorithm>
#include <type_traits>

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

void read_text_properties(pugi::xml_node properties, OdtStyle& style) {
    style.bold.reset();
    style.italic.reset();
    style.underline.reset();
    style.strike.reset();
    style.code.reset();
    if (auto v = xml_attribute(properties, "font-weight")) style.bold = weight_is_bold(*v);
    if (auto v = xml_attribute(properties, "font-style")) style.italic = *v == "italic" || *v == "oblique";
    if (auto v = xml_attribute(properties, "text-underline-style")) style.underline = *v != "none";
    if (auto v = xml_attribute(properties, "text-line-through-style")) style.strike = *v != "none";
    if (auto v = xml_attribute(properties, "font-name")) {
        const std::string name = lowered(*v);
        style.code = name.find("mono") != std::string::npos || name.find("courier") != std::string::npos;
    }
}

void read_paragraph_properties(pugi::xml_node properties, OdtStyle& style) {
    style.align.reset();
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
        for (pugi::xml_node child : node.children()) {
            if (is_named(child, "text-properties")) read_text_properties(child, style);
            if (is_named(child, "paragraph-properties")) read_paragraph_properties(child, style);
        }
        styles[*name] = std::move(style);
    }
}

void read_odt_list_styles(const XmlTree& tree, OdtListStyles& list_styles) {
    const pugi::xml_node root = tree.root();
    for (pugi::xml_node node = next_element_in(root, root); node; node = next_element_in(node, root)) {
        if (local_name(node) != "list-style") continue;
        auto name = xml_attribute(node, "name");
        if (!name) continue;
        std::array<std::string, 10> levels;
        bool numbered = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::size_t level = 1;
            if (auto text = xml_attribute(child, "level")) {
                if (auto value = parse_unsigned(*text, UINT64_MAX); value && *value != 0) {
                    level = static_cast<std::size_t>(std::min<std::uint64_t>(*value, 10));
                }
            }
            if (local_name(child) == "list-level-style-number") {
                levels[level - 1] = xml_attribute(child, "num-format").value_or("1");
                numbered = true;
            }
        }
        if (!numbered) continue;
        for (std::string& format : levels) {
            if (format.empty()) format = "bullet";
        }
        list_styles[*name] = std::move(levels);
    }
    for (auto& [name, levels] : list_styles) {
        for (std::string& format : levels) {
            if (format == "bullet") format.clear();
        }
    }
}

void drop_unnumbered_list_styles(OdtListStyles& list_styles) {
    std::erase_if(list_styles, [](const auto& entry) {
        return std::all_of(entry.second.begin(), entry.second.end(),
                           [](const std::string& f) { return f.empty(); });
    });
}

std::optional<std::uint8_t> odt_heading_level(const OdtStyles& styles, std::string_view style_name) {
    return walk_chain(styles, style_name, [](const OdtStyle* style, const std::string& name) {
        if (style != nullptr && style->display_name) return heading_level_of_style(*style->display_name);
        return heading_level_of_style(spaces_decoded(name));
    });
}

ImportAlign odt_paragraph_align(const OdtStyles& styles, const std::optional<std::string>& style_name) {
    if (!style_name) return ImportAlign::Start;
    const auto align = walk_chain(styles, *style_name, [](const OdtStyle* style, const std::string&) {
        return style != nullptr ? style->align : std::nullopt;
    });
    return align.value_or(ImportAlign::Start);
}

RunFlags odt_run_flags(const OdtStyles& styles, const std::optional<std::string>& style_name,
                       RunFlags inherited) {
    if (!style_name) return inherited;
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
    return flags;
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
