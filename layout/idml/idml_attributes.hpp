#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "layout/idml/idml_read_state.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_props.hpp"

namespace layout::idml {

// A trimmed decimal attribute, finite and below 10,000,000 in magnitude.
std::optional<double> idml_number_attribute(pugi::xml_node element, std::string_view name);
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
// Where a paragraph starts: a column, frame or page of its own (an odd or even page counts as the next),
// else anywhere.
layout::model::ParaStart read_paragraph_start(pugi::xml_node element);

// The weight a font style name announces.
std::uint16_t weight_of_font_style(std::string_view style);
// The width, in per cent of normal, that a lowercase font style names ("bold condensed" 75); 100 if none.
std::uint16_t width_of_font_style(std::string_view style);

}  // namespace layout::idml
