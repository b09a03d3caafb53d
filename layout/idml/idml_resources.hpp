#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>

#include "layout/idml/idml_read_state.hpp"

namespace layout::idml {

// Replaces the document's setup by the one a Preferences part gives.
void read_idml_preferences(IdmlReadState& state, pugi::xml_node part);
// Adds a swatch per usable Color or Tint element of a Graphic part and maps every one's Self.
void read_idml_colours(IdmlReadState& state, pugi::xml_node part);
// The swatch of a swatch's colour at a tint below 1, added once for each tint; the swatch itself at 1.
std::optional<std::uint64_t> idml_tinted_swatch(IdmlReadState& state, std::uint64_t swatch, float tint);
// Adds the paragraph and character styles of a Styles part.
void read_idml_styles(IdmlReadState& state, pugi::xml_node part);

}  // namespace layout::idml
