#include "docimport/docx_styles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/utf8.hpp"
#include "docimport/import_colour.hpp"
#include "docimport/list_labels.hpp"
#include "docimport/style_roles.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxChain = 17;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<float> parse_float(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text->c_str(), &end);
    if (end != text->c_str() + text->size()) return std::nullopt;
    return value;
}

std::optional<std::uint8_t> val_u8(pugi::xml_node element) {
    const auto val = docx_val(element);
    if (!val) return std::nullopt;
    const auto number = parse_unsigned(*val, 255);
    if (!number) return std::nullopt;
    return static_cast<std::uint8_t>(*number);
}

std::string_view bullet_for(std::uint8_t level) {
    switch (level % 3) {
        case 0:
            return "\u2022";
        case 1:
            return "\u25e6";
        default:
            return "\u25aa";
    }
}

std::uint32_t counter_start(std::uint32_t start) {
    return start == 0 ? 0 : start - 1;
}

}  // namespace

void DocxRunProps::apply(const DocxRunProps& layer) {
    if (layer.size) size = layer.size;
    if (layer.bold) bold = layer.bold;
    if (layer.italic) italic = layer.italic;
    if (layer.bold_complex) bold_complex = layer.bold_complex;
    if (layer.italic_complex) italic_complex = layer.italic_complex;
    if (layer.complex) complex = layer.complex;
    if (layer.underline) underline = layer.underline;
    if (layer.strike) strike = layer.strike;
    if (layer.code) code = layer.code;
    if (layer.hidden) hidden = layer.hidden;
    if (layer.caps) caps = layer.caps;
    if (layer.small_caps) small_caps = layer.small_caps;
    if (layer.position) position = layer.position;
    if (layer.raise) raise = layer.raise;
    if (layer.colour) colour = layer.colour;
}

std::optional<std::string> docx_val(pugi::xml_node element) {
    if (!element) return std::nullopt;
    return xml_attribute(element, "val");
}

std::string cut_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

DocxRelationships read_docx_relationships(std::string_view text) {
    DocxRelationships table;
    const auto tree = parse_xml(text, std::nullopt);
    if (!tree) return table;
    for (pugi::xml_node child : tree->root_element().children()) {
        if (!is_named(child, "Relationship")) continue;
        auto id = xml_attribute(child, "Id");
        auto target = xml_attribute(child, "Target");
        if (!id || !target) continue;
        if (xml_attribute(child, "TargetMode") != std::optional<std::string>("External")) {
            std::string_view path = *target;
            if (path.starts_with('/')) {
                path.remove_prefix(1);
                *target = std::string(path);
            } else {
                while (path.starts_with("./")) path.remove_prefix(2);
                *target = "word/" + std::string(path);
            }
        }
        table[*id] = std::move(*target);
    }
    return table;
}

std::optional<std::string> read_docx_title(std::string_view text) {
    const auto tree = parse_xml(text, std::size_t{6000000});
    if (!tree) return std::nullopt;
    const pugi::xml_node title = first_descendant_named(tree->root(), "title");
    if (!title || !is_text_node(title.first_child())) return std::nullopt;
    const std::string value = xml_text(title.first_child());
    std::string cut = cut_chars(trim_white_space(value), kMaxText);
    if (cut.empty()) return std::nullopt;
    return cut;
}

std::optional<bool> docx_on_off(pugi::xml_node element) {
    if (!element) return std::nullopt;
    const auto val = docx_val(element);
    if (!val) return true;
    return !(*val == "0" || *val == "off" || *val == "none" || *val == "false");
}

namespace {

void note_paragraph_text(pugi::xml_node node, std::string& out, int depth) {
    if (depth > 32) return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = local_name(child);
        if (name == "t") {
            if (is_text_node(child.first_child())) out += xml_text(child.first_child());
        } else if (name == "tab") {
            out += '\t';
        } else if (name == "br" || name == "cr") {
            out += '\n';
        } else if (name == "noBreakHyphen") {
            out += "\u2011";
        } else if (name == "softHyphen") {
            out += "\u00ad";
        } else if (name == "r") {
            const pugi::xml_node rpr = first_child_named(child, "rPr");
            if (docx_on_off(first_child_named(rpr, "vanish")) != std::optional<bool>(true))
                note_paragraph_text(child, out, depth + 1);
        } else if (name == "hyperlink" || name == "ins" || name == "moveTo" || name == "smartTag" ||
                   name == "sdt" || name == "sdtContent" || name == "customXml" || name == "fldSimple" ||
                   name == "dir" || name == "bdo") {
            note_paragraph_text(child, out, depth + 1);
        }
    }
}

}  // namespace

DocxNoteTexts read_docx_notes(const XmlTree* tree) {
    DocxNoteTexts notes;
    if (tree == nullptr) return notes;
    for (pugi::xml_node note : tree->root_element().children()) {
        const std::string_view name = local_name(note);
        if (name != "footnote" && name != "endnote") continue;
        const auto type = xml_attribute(note, "type");
        if (type && *type != "normal") continue;
        const auto id = xml_attribute(note, "id");
        if (!id) continue;
        std::string text;
        for (pugi::xml_node p : note.children()) {
            if (local_name(p) != "p") continue;
            if (!text.empty()) text += '\n';
            note_paragraph_text(p, text, 0);
        }
        notes.emplace(*id, std::move(text));
    }
    return notes;
}

DocxRunProps read_docx_run_props(pugi::xml_node rpr) {
    DocxRunProps props;
    if (!rpr) return props;
    if (const pugi::xml_node fonts = first_child_named(rpr, "rFonts")) {
        auto font = xml_attribute(fonts, "ascii");
        if (!font) font = xml_attribute(fonts, "hAnsi");
        if (font) {
            const std::string name = lowered(cut_chars(*font, kMaxText));
            static constexpr std::array<std::string_view, 6> kMonospace = {
                "courier", "consolas", "mono", "menlo", "monaco", "lucida console"};
            props.code = std::any_of(kMonospace.begin(), kMonospace.end(), [&](std::string_view word) {
                return name.find(word) != std::string::npos;
            });
        }
    }
    props.bold = docx_on_off(first_child_named(rpr, "b"));
    props.italic = docx_on_off(first_child_named(rpr, "i"));
    props.bold_complex = docx_on_off(first_child_named(rpr, "bCs"));
    props.italic_complex = docx_on_off(first_child_named(rpr, "iCs"));
    // A right-to-left run takes the complex-script formats, as one marked complex does.
    for (const char* name : {"rtl", "cs"}) {
        if (const auto on = docx_on_off(first_child_named(rpr, name)); on && !props.complex.value_or(false))
            props.complex = on;
    }
    props.underline = docx_on_off(first_child_named(rpr, "u"));
    props.hidden = docx_on_off(first_child_named(rpr, "vanish"));
    props.strike = docx_on_off(first_child_named(rpr, "strike"));
    if (!props.strike) props.strike = docx_on_off(first_child_named(rpr, "dstrike"));
    props.caps = docx_on_off(first_child_named(rpr, "caps"));
    props.small_caps = docx_on_off(first_child_named(rpr, "smallCaps"));
    if (const auto align = docx_val(first_child_named(rpr, "vertAlign"))) {
        if (*align == "superscript")
            props.position = ImportPosition::Superscript;
        else if (*align == "subscript")
            props.position = ImportPosition::Subscript;
        else if (*align == "baseline")
            props.position = ImportPosition::Normal;
    }
    if (const auto raise = parse_float(docx_val(first_child_named(rpr, "position")))) {
        if (std::isfinite(*raise)) props.raise = *raise / 2.0f;
    }
    if (const auto size = parse_float(docx_val(first_child_named(rpr, "sz")))) {
        const float half = *size / 2.0f;
        if (std::isfinite(half)) props.size = half;
    }
    if (const auto colour = docx_val(first_child_named(rpr, "color"))) {
        if (*colour == "auto")
            props.colour.emplace();
        else if (const auto value = hex_colour(*colour))
            props.colour = value;
    }
    return props;
}

std::optional<ImportColour> docx_shading(pugi::xml_node shd) {
    const auto pattern = docx_val(shd);
    if (!shd || pattern == std::optional<std::string>("nil")) return std::nullopt;
    const auto colour = xml_attribute(shd, pattern == std::optional<std::string>("solid") ? "color" : "fill");
    const auto fill = colour ? hex_colour(*colour) : std::nullopt;
    // A shade of so many per cent ("pct10", Word's classic grey) is the pattern's colour over the fill.
    const auto percent =
        pattern && pattern->starts_with("pct") ? parse_unsigned(pattern->substr(3), 100) : std::nullopt;
    if (!percent) return fill;
    const auto front = xml_attribute(shd, "color");
    return shade_colour(front ? hex_colour(*front) : std::nullopt, fill, static_cast<float>(*percent));
}

std::optional<ImportAlign> docx_align(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    if (*value == "left" || *value == "start") return ImportAlign::Start;
    if (*value == "center") return ImportAlign::Center;
    if (*value == "right" || *value == "end") return ImportAlign::Right;
    if (*value == "both" || *value == "justify" || *value == "distribute") return ImportAlign::Justify;
    return std::nullopt;
}

DocxStyles read_docx_styles(const XmlTree* tree) {
    DocxStyles styles;
    if (tree == nullptr) return styles;
    const pugi::xml_node root = tree->root_element();
    styles.defaults = read_docx_run_props(
        first_child_named(first_child_named(first_child_named(root, "docDefaults"), "rPrDefault"), "rPr"));
    for (pugi::xml_node element : root.children()) {
        if (!is_named(element, "style")) continue;
        auto id = xml_attribute(element, "styleId");
        if (!id) continue;
        DocxStyle style;
        style.name = cut_chars(docx_val(first_child_named(element, "name")).value_or(*id), kMaxText);
        style.based_on = docx_val(first_child_named(element, "basedOn"));
        const pugi::xml_node ppr = first_child_named(element, "pPr");
        const pugi::xml_node numpr = first_child_named(ppr, "numPr");
        style.num_id = docx_val(first_child_named(numpr, "numId"));
        if (style.num_id) style.num_level = val_u8(first_child_named(numpr, "ilvl")).value_or(0);
        style.run_props = read_docx_run_props(first_child_named(element, "rPr"));
        style.outline_level = val_u8(first_child_named(ppr, "outlineLvl"));
        style.align = docx_align(docx_val(first_child_named(ppr, "jc")));
        style.indent = docx_indent(first_child_named(ppr, "ind"));
        style.page_break = docx_on_off(first_child_named(ppr, "pageBreakBefore"));
        if (xml_attribute(element, "type") == std::optional<std::string>("table")) {
            style.table_shading = read_docx_table_shading(element);
            for (pugi::xml_node part : element.children()) {
                const auto type = is_named(part, "tblStylePr") ? xml_attribute(part, "type") : std::nullopt;
                if (type)
                    style.part_run_props[cut_chars(*type, 32)] =
                        read_docx_run_props(first_child_named(part, "rPr"));
            }
        }
        styles.by_id[*id] = std::move(style);
    }
    return styles;
}

namespace {

// The level index of an "lvl" or "lvlOverride" element, 0 to 8.
std::optional<std::uint64_t> level_index(pugi::xml_node element) {
    const auto ilvl = xml_attribute(element, "ilvl");
    return ilvl ? parse_unsigned(*ilvl, 8) : std::nullopt;
}

std::optional<std::uint32_t> start_value(pugi::xml_node element) {
    const auto text = docx_val(element);
    const auto value = text ? parse_unsigned(*text, UINT32_MAX) : std::nullopt;
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

DocxListLevel read_list_level(pugi::xml_node lvl) {
    DocxListLevel level;
    level.number_format = cut_chars(docx_val(first_child_named(lvl, "numFmt")).value_or("decimal"), kMaxText);
    level.level_text = cut_chars(docx_val(first_child_named(lvl, "lvlText")).value_or(""), kMaxText);
    level.start = start_value(first_child_named(lvl, "start")).value_or(1);
    level.paragraph_style = cut_chars(docx_val(first_child_named(lvl, "pStyle")).value_or(""), kMaxText);
    level.restart_below = val_u8(first_child_named(lvl, "lvlRestart"));
    if (const auto suffix = docx_val(first_child_named(lvl, "suff"))) {
        if (*suffix == "space") level.suffix = " ";
        if (*suffix == "nothing") level.suffix.clear();
    }
    return level;
}

// A numbering instance's own list: the abstract list with the levels and starts it overrides, or the
// shared abstract list itself when it overrides nothing.
std::shared_ptr<const DocxList> overridden(pugi::xml_node num, const std::shared_ptr<const DocxList>& list) {
    std::shared_ptr<DocxList> own;
    for (pugi::xml_node element : num.children()) {
        if (!is_named(element, "lvlOverride")) continue;
        const auto index = level_index(element);
        if (!index) continue;
        if (!own) own = std::make_shared<DocxList>(*list);
        DocxListLevel& level = (*own)[*index];
        if (const pugi::xml_node lvl = first_child_named(element, "lvl")) level = read_list_level(lvl);
        if (const auto start = start_value(first_child_named(element, "startOverride"))) level.start = *start;
    }
    if (!own) return list;
    return own;
}

}  // namespace

DocxNumbering read_docx_numbering(const XmlTree* tree) {
    DocxNumbering numbering;
    if (tree == nullptr) return numbering;
    const pugi::xml_node root = tree->root_element();
    std::unordered_map<std::string, std::shared_ptr<const DocxList>> abstract;
    // A list of a list style has its levels where the style is defined: by the list that links to it.
    std::unordered_map<std::string, std::shared_ptr<const DocxList>> by_style;
    std::vector<std::pair<std::string, std::string>> style_users;  // abstract id, list style
    for (pugi::xml_node element : root.children()) {
        if (!is_named(element, "abstractNum")) continue;
        auto id = xml_attribute(element, "abstractNumId");
        if (!id) continue;
        auto list = std::make_shared<DocxList>();
        for (pugi::xml_node lvl : element.children()) {
            if (!is_named(lvl, "lvl")) continue;
            if (const auto index = level_index(lvl)) (*list)[*index] = read_list_level(lvl);
        }
        if (const auto style = docx_val(first_child_named(element, "styleLink"))) by_style[*style] = list;
        if (const auto style = docx_val(first_child_named(element, "numStyleLink")))
            style_users.emplace_back(*id, *style);
        abstract[*id] = std::move(list);
    }
    for (const auto& [id, style] : style_users) {
        if (const auto found = by_style.find(style); found != by_style.end()) abstract[id] = found->second;
    }
    for (pugi::xml_node element : root.children()) {
        if (!is_named(element, "num")) continue;
        auto id = xml_attribute(element, "numId");
        if (!id) continue;
        const auto abstract_id = docx_val(first_child_named(element, "abstractNumId"));
        if (!abstract_id) continue;
        const auto found = abstract.find(*abstract_id);
        if (found != abstract.end()) numbering.lists[*id] = overridden(element, found->second);
    }
    return numbering;
}

std::vector<const DocxStyle*> style_chain(const DocxStyles& styles, const std::optional<std::string>& id) {
    std::vector<const DocxStyle*> chain;
    std::optional<std::string> current = id;
    while (current && chain.size() < kMaxChain) {
        const auto found = styles.by_id.find(*current);
        if (found == styles.by_id.end()) break;
        chain.push_back(&found->second);
        current = found->second.based_on;
    }
    return chain;
}

DocxTableShading table_style_shading(const DocxStyles& styles, const std::optional<std::string>& style_id) {
    DocxTableShading out;
    const auto chain = style_chain(styles, style_id);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DocxTableShading& layer = (*it)->table_shading;
        if (layer.whole) out.whole = layer.whole;
        for (const auto& [part, fill] : layer.parts) out.parts[part] = fill;
    }
    return out;
}

DocxRunProps table_cell_run_props(const DocxStyles& styles, const std::optional<std::string>& style_id,
                                  const DocxTableLook& look, const DocxCellPlace& place) {
    DocxRunProps props;
    const auto chain = style_chain(styles, style_id);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) props.apply((*it)->run_props);
    for (const std::string_view part : docx_cell_parts(look, place)) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto found = (*it)->part_run_props.find(std::string(part));
            if (found != (*it)->part_run_props.end()) props.apply(found->second);
        }
    }
    return props;
}

DocxRunProps paragraph_run_props(const DocxStyles& styles, const std::optional<std::string>& style_id,
                                 const DocxRunProps& cell) {
    DocxRunProps props = styles.defaults;
    props.apply(cell);
    const auto chain = style_chain(styles, style_id);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) props.apply((*it)->run_props);
    return props;
}

std::optional<std::uint8_t> paragraph_heading(const DocxStyles& styles, pugi::xml_node ppr) {
    std::optional<std::string> style_id = docx_val(first_child_named(ppr, "pStyle"));
    if (style_id) {
        *style_id = cut_chars(*style_id, kMaxText);
        if (auto level = heading_level_of_style(*style_id)) return level;
        for (const DocxStyle* style : style_chain(styles, style_id)) {
            if (auto level = heading_level_of_style(style->name)) return level;
            if (style->outline_level && *style->outline_level <= 8) {
                return static_cast<std::uint8_t>(std::min<std::uint8_t>(*style->outline_level, 2) + 1);
            }
        }
    }
    if (const auto outline = val_u8(first_child_named(ppr, "outlineLvl")); outline && *outline <= 8) {
        return static_cast<std::uint8_t>(std::min<std::uint8_t>(*outline, 2) + 1);
    }
    return std::nullopt;
}

std::optional<ImportAlign> paragraph_style_align(const DocxStyles& styles,
                                                 const std::optional<std::string>& style_id) {
    for (const DocxStyle* style : style_chain(styles, style_id)) {
        if (style->align) return style->align;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> docx_indent(pugi::xml_node ind) {
    auto value = xml_attribute(ind, "left");
    if (!value) value = xml_attribute(ind, "start");
    if (!value || value->empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(value->c_str(), &end);
    if (end != value->c_str() + value->size() || !std::isfinite(v)) return std::nullopt;
    // 360 is a quarter inch in twentieths of a point.
    return static_cast<std::uint8_t>(std::clamp(std::round(v / 360.0f), 0.0f, 6.0f));
}

// A block quote or a letter's address is often indented by its style alone.
std::optional<std::uint8_t> paragraph_style_indent(const DocxStyles& styles,
                                                   const std::optional<std::string>& style_id) {
    for (const DocxStyle* style : style_chain(styles, style_id)) {
        if (style->indent) return style->indent;
    }
    return std::nullopt;
}

bool paragraph_page_break(const DocxStyles& styles, pugi::xml_node ppr,
                          const std::optional<std::string>& style_id) {
    if (const auto own = docx_on_off(first_child_named(ppr, "pageBreakBefore"))) return *own;
    for (const DocxStyle* style : style_chain(styles, style_id)) {
        if (style->page_break) return *style->page_break;
    }
    return false;
}

std::string next_list_marker(DocxNumbering& numbering, const std::string& num_id, std::uint8_t level) {
    const std::uint8_t l = std::min<std::uint8_t>(level, 8);
    const auto found = numbering.lists.find(num_id);
    if (found == numbering.lists.end()) return std::string(bullet_for(l));
    const DocxList& list = *found->second;
    auto [entry, created] = numbering.counters.try_emplace(num_id);
    auto& counters = entry->second;
    if (created) {
        for (std::size_t i = 0; i < 9; ++i) counters[i] = counter_start(list[i].start);
    }
    if (counters[l] != UINT32_MAX) ++counters[l];
    for (std::size_t i = l + 1; i < 9; ++i) {
        if (l < list[i].restart_below.value_or(static_cast<std::uint8_t>(i)))
            counters[i] = counter_start(list[i].start);
    }
    const DocxListLevel& format = list[l];
    if (format.number_format == "none") return "";
    if (format.number_format == "bullet")
        return shown_bullet(format.level_text).value_or(std::string(bullet_for(l)));
    if (format.level_text.empty()) return list_number_label(counters[l], format.number_format);
    std::string marker = format.level_text;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(l) + 1; ++k) {
        const std::string placeholder = "%" + std::to_string(k);
        const std::string number =
            list_numeral(std::max<std::uint32_t>(counters[k - 1], 1), list[k - 1].number_format);
        std::string replaced;
        for (std::size_t pos = 0;;) {
            const std::size_t at = marker.find(placeholder, pos);
            if (at == std::string::npos) {
                replaced.append(marker, pos);
                break;
            }
            replaced.append(marker, pos, at - pos);
            replaced += number;
            pos = at + placeholder.size();
        }
        marker = std::move(replaced);
    }
    return marker;
}

std::optional<std::uint8_t> list_level_of_style(const DocxNumbering& numbering, const std::string& num_id,
                                                std::string_view style_id) {
    const auto found = numbering.lists.find(num_id);
    if (found == numbering.lists.end() || style_id.empty()) return std::nullopt;
    const DocxList& list = *found->second;
    for (std::size_t level = 0; level < list.size(); ++level) {
        if (list[level].paragraph_style == style_id) return static_cast<std::uint8_t>(level);
    }
    return std::nullopt;
}

std::string_view list_label_suffix(const DocxNumbering& numbering, const std::string& num_id,
                                   std::uint8_t level) {
    const auto found = numbering.lists.find(num_id);
    if (found == numbering.lists.end()) return "\t";
    return (*found->second)[std::min<std::uint8_t>(level, 8)].suffix;
}

}  // namespace docimport
