#pragma once

#include <pugixml.hpp>

#include "layout/idml/idml_read_state.hpp"

namespace layout::idml {

// Replaces the document's setup by the one a Preferences part gives.
void read_idml_preferences(IdmlReadState& state, pugi::xml_node part);
// Adds a swatch per usable Color element of a Graphic part and maps every Color's Self.
void read_idml_colours(IdmlReadState& state, pugi::xml_node part);
// Adds the paragraph and character styles of a Styles part.
void read_idml_styles(IdmlReadState& state, pugi::xml_node part);

}  // namespace layout::idml
