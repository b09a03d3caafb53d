#pragma once

#include <pugixml.hpp>

#include <string>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/model/item.hpp"

namespace layout::idml {

// A page item's rounded corners, as attributes of its element.
std::string idml_corner_attributes(const layout::model::Appearance& look);

// A page item's TransparencySetting: its opacity and blend mode, drop shadow and feather; empty when it
// has none of them.
std::string idml_transparency_setting(IdmlColorTable& table, const layout::model::Appearance& look);

// The corners and transparency settings of a page item element into its appearance.
void read_idml_effects(const IdmlReadState& state, pugi::xml_node element, layout::model::Appearance& look);

}  // namespace layout::idml
