#pragma once

#include <pugixml.hpp>

#include <string>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/model/text_props.hpp"

namespace layout::idml {

// A paragraph's rules above and below, border and shading as attributes of its range or style; only
// what the decoration sets.
std::string idml_decor_attributes(IdmlColorTable& table, const layout::model::ParaDecor& decor);

// The rules, border and shading a paragraph range or style element sets.
layout::model::ParaDecor read_idml_decor(const IdmlReadState& state, pugi::xml_node element);

}  // namespace layout::idml
