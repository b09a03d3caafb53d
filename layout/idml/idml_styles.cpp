#include <algorithm>
#include <unordered_map>

#include "docimport/style_roles.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_cell_props.hpp"
#include "layout/idml/idml_decor.hpp"
#include "layout/idml/idml_keep.hpp"
#include "layout/idml/idml_lists.hpp"
#include "layout/idml/idml_resources.hpp"
#include "layout/idml/idml_table_styles.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxStylesPerPart = 5000;
constexpr std::string_view kRootParagraph = "[No paragraph style]";
constexpr std::string_view kRootCharacter = "[No character style]";

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string display_name(pugi::xml_node element, const std::string& self) {
    std::string name = idml_attribute(element, "Name").value_or(self);
    for (std::size_t at = name.find("$ID/"); at != std::string::npos; at = name.find("$ID/", at))
        name.erase(at, 4);
    return name;
}

CharStyle char_style_from(const TextFormat& format) {
    CharStyle style;
    style.font = format.font;
    style.size = format.size;
    style.tracking = format.tracking;
    style.kerning = format.kerning;
    style.baseline_shift = format.baseline_shift;
    style.position = format.position;
    style.caps = format.caps;
    style.ligatures = format.ligatures;
    style.features = format.features;
    style.variations = format.variations;
    style.h_scale = format.h_scale;
    style.v_scale = format.v_scale;
    style.language = format.language;
    style.underline = format.underline;
    style.strikethrough = format.strikethrough;
    style.no_break = format.no_break;
    style.paint = format.paint;
    return style;
}

// The list a style sets, over the list of the style it is based on, kept in the style's extras.
void read_style_list(IdmlReadState& state, pugi::xml_node element, const std::string& id,
                     const std::optional<std::string>& based_on) {
    Para based;
    based.style = based_on;
    auto list = read_idml_list(element, resolve_style(state.document.styles, based).list);
    if (!list) return;
    auto& extras_list = state.document.styles.paragraph_extras;
    for (std::size_t i = 0; i < extras_list.size(); ++i) {
        if (extras_list[i].id != id) continue;
        extras_list.make_mut(i).list = std::move(list);
        return;
    }
    ParaExtras extras;
    extras.id = id;
    extras.list = std::move(list);
    extras_list.push_back(std::move(extras));
}

void read_style_decor(IdmlReadState& state, pugi::xml_node element, const std::string& id) {
    ParaDecor decor = read_idml_decor(state, element);
    if (decor == ParaDecor{}) return;
    auto& extras_list = state.document.styles.paragraph_extras;
    for (std::size_t i = 0; i < extras_list.size(); ++i) {
        if (extras_list[i].id != id) continue;
        extras_list.make_mut(i).decor = std::move(decor);
        return;
    }
    ParaExtras extras;
    extras.id = id;
    extras.decor = std::move(decor);
    extras_list.push_back(std::move(extras));
}

void read_paragraph_styles(IdmlReadState& state, pugi::xml_node part) {
    StyleSheet& sheet = state.document.styles.sheet;
    std::unordered_map<std::string, std::string> families;
    std::optional<std::string> root_family;
    std::unordered_map<std::string, IdmlKeepNamed> keeps;
    IdmlKeepNamed root_keep;
    const auto elements = elements_named(part, "ParagraphStyle");
    for (std::size_t n = 0; n < elements.size() && n < kMaxStylesPerPart; ++n) {
        const pugi::xml_node element = elements[n];
        const auto self = element_self(element);
        if (!self) continue;
        const std::string id = idml_style_id(state, *self);
        const std::string name = display_name(element, *self);
        std::optional<std::string> based_on;
        if (auto value = idml_property(element, "BasedOn"); value && !ends_with(*value, kRootParagraph)) {
            based_on = idml_style_id(state, *value);
        }
        std::optional<std::string> default_family = root_family;
        if (based_on) {
            if (const auto found = families.find(*based_on); found != families.end())
                default_family = found->second;
        }
        const CharProps character = read_char_props(state, element, default_family);
        ParaProps paragraph = read_para_props(element);
        const auto under = based_on ? keeps.find(*based_on) : keeps.end();
        const IdmlKeepNamed keep =
            read_idml_keep_named(element, under != keeps.end() ? under->second : root_keep);
        if (keep.any) paragraph.keep = idml_keep_from(keep);
        keeps[id] = keep;
        if (character.font) {
            families[id] = character.font->family;
        } else if (default_family) {
            families[id] = *default_family;
        }
        if (ends_with(id, kRootParagraph)) {
            TextFormat base = text_format_from(sheet.base_character);
            apply_char_props(character, base);
            sheet.base_character = char_style_from(base);
            apply_para_props(paragraph, sheet.base_paragraph);
            root_family = character.font ? std::optional(character.font->family) : std::nullopt;
            root_keep = keep;
            continue;
        }
        if (const auto start = read_paragraph_start(element, "StartParagraph")) {
            state.style_starts[id] = *start;
        } else if (const auto parent =
                       based_on ? state.style_starts.find(*based_on) : state.style_starts.end();
                   parent != state.style_starts.end()) {
            state.style_starts[id] = parent->second;
        }
        // A style read back onto a default one keeps that one's entry rather than getting a second.
        const auto& extras_list = state.document.styles.paragraph_extras;
        const bool has_extras = std::any_of(extras_list.begin(), extras_list.end(),
                                            [&](const ParaExtras& extras) { return extras.id == id; });
        if (const auto level = docimport::heading_level_of_style(name); level && !has_extras) {
            ParaExtras extras;
            extras.id = id;
            extras.toc_level = *level;
            state.document.styles.paragraph_extras.push_back(std::move(extras));
        }
        read_style_list(state, element, id, based_on);
        read_style_decor(state, element, id);
        ParagraphStyle style;
        style.id = id;
        style.name = cut_chars(name, kIdLength);
        style.based_on = based_on;
        if (auto next = idml_property(element, "NextStyle")) style.next = idml_style_id(state, *next);
        style.props = {paragraph, character};
        sheet.paragraph_styles.erase_if([&](const ParagraphStyle& s) { return s.id == id; });
        sheet.paragraph_styles.push_back(std::move(style));
    }
}

void read_character_styles(IdmlReadState& state, pugi::xml_node part) {
    StyleSheet& sheet = state.document.styles.sheet;
    const auto elements = elements_named(part, "CharacterStyle");
    for (std::size_t n = 0; n < elements.size() && n < kMaxStylesPerPart; ++n) {
        const pugi::xml_node element = elements[n];
        const auto self = element_self(element);
        if (!self) continue;
        const std::string id = idml_style_id(state, *self);
        if (ends_with(id, kRootCharacter)) continue;
        const std::string name = display_name(element, *self);
        CharProps props = read_char_props(state, element, std::nullopt);
        if (const auto leading = read_para_props(element).leading) state.char_style_leadings[id] = *leading;
        if (!idml_property(element, "AppliedFont")) {
            if (props.font)
                state.char_style_fonts[id] = {props.font->weight, props.font->italic, props.font->width};
            props.font.reset();
        }
        CharacterStyle style;
        style.id = id;
        style.name = cut_chars(name, kIdLength);
        if (auto value = idml_property(element, "BasedOn"); value && !ends_with(*value, kRootCharacter)) {
            style.based_on = idml_style_id(state, *value);
        }
        style.props = std::move(props);
        sheet.character_styles.erase_if([&](const CharacterStyle& s) { return s.id == id; });
        sheet.character_styles.push_back(std::move(style));
    }
}

}  // namespace

std::string idml_style_id(const IdmlReadState& state, std::string_view self) {
    std::string id = cut_chars(self, kIdLength);
    if (const auto own = state.own_style_ids.find(id); own != state.own_style_ids.end()) return own->second;
    return id;
}

void read_idml_styles(IdmlReadState& state, pugi::xml_node part) {
    read_paragraph_styles(state, part);
    read_character_styles(state, part);
    read_idml_cell_styles(state, part);
    read_idml_table_styles(state, part);
}

}  // namespace layout::idml
