#pragma once

#include <fmt/format.h>
#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_props.hpp"

namespace layout::idml {

// A trimmed decimal attribute, finite and below 10,000,000 in magnitude.
std::optional<double> idml_number_attribute(pugi::xml_node element, std::string_view name);
// An on/off attribute: "true" or "false", none for any other value or without it.
std::optional<bool> flag_attribute(pugi::xml_node element, std::string_view name);
// The attribute unchanged, else the trimmed text of the same-named child of the first Properties child.
std::optional<std::string> idml_property(pugi::xml_node element, std::string_view name);

struct ColourNotSet {};
struct ColourNoPaint {};
using ColourLookup = std::variant<ColourNotSet, ColourNoPaint, std::uint64_t>;

ColourLookup lookup_idml_colour(const IdmlReadState& state, const std::optional<std::string>& reference);

// A fill or stroke tint: value / 100 clamped to 0..1 when present and not negative, else 1.
float idml_tint(pugi::xml_node element, std::string_view name);

// A range's or character style's formats; a colour at a tint adds the swatch of that tint to the document.
layout::model::CharProps read_char_props(IdmlReadState& state, pugi::xml_node element,
                                         const std::optional<std::string>& default_family);
layout::model::ParaProps read_para_props(pugi::xml_node element);
// Where a paragraph starts by the attribute of that name (StartParagraph of a paragraph or its style, the
// ParagraphBreakType of a break): a column, frame or page of its own (an odd or even page counts as the
// next), else anywhere; none without the attribute.
std::optional<layout::model::ParaStart> read_paragraph_start(pugi::xml_node element, std::string_view name);

// The style a reference names: by its Self, or by its name under its kind ("TableStyle"), as the file names
// the style another is based on.
template <typename Style>
const Style* find_idml_style(const std::unordered_map<std::string, Style>& styles, std::string_view kind,
                             std::string_view reference) {
    for (const std::string& self : {std::string(reference), fmt::format("{}/{}", kind, reference)}) {
        const auto found = styles.find(cut_chars(self, kIdLength));
        if (found != styles.end()) return &found->second;
    }
    return nullptr;
}

// The weight a font style name announces.
std::uint16_t weight_of_font_style(std::string_view style);
// The width, in per cent of normal, that a lowercase font style names ("bold condensed" 75); 100 if none.
std::uint16_t width_of_font_style(std::string_view style);

}  // namespace layout::idml
