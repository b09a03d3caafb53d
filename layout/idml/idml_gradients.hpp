#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/model/color.hpp"

namespace layout::idml {

// The id of a Gradient element of the package for the gradient, its stops' colours as colour ids; the
// element joins the table's colours once.
std::string idml_gradient_ref(IdmlColorTable& table, const layout::model::Gradient& gradient);

// The Gradient elements of a Graphic part by Self, their stops in the colours read before them.
void read_idml_gradients(IdmlReadState& state, pugi::xml_node part);

// The gradient an item element's fill names, at its fill angle; none when the fill is no gradient.
std::optional<layout::model::Gradient> idml_fill_gradient(const IdmlReadState& state, pugi::xml_node element);

}  // namespace layout::idml
