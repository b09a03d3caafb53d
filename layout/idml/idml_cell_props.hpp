#pragma once

#include <pugixml.hpp>

#include <string>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/model/story.hpp"

namespace layout::idml {

// The attributes of a Cell element for how the cell looks: its fill where the look or `read_as` sets
// one, and insets on all four sides, vertical justification and the same stroke on all four edges where
// the look sets them otherwise than `read_as`, what reading gives a cell without them.
std::string idml_cell_attributes(IdmlColorTable& table, const layout::model::CellProps& look,
                                 const layout::model::CellProps& read_as);

// A Cell element's fill, insets, vertical justification and stroke, each where the element gives it, else
// where its applied cell style or one that style is based on does; the top inset and the top edge stand
// for the other sides, which the model does not tell apart.
layout::model::CellProps read_idml_cell_props(const IdmlReadState& state, pugi::xml_node cell);

// A table's fills that alternate by rows or by columns, from the Table element, given to the cells of
// no fill of their own; heading and footing rows keep theirs.
void fill_alternating_idml_cells(const IdmlReadState& state, pugi::xml_node element,
                                 layout::model::Table& table);

// The cell styles of a styles part, for `read_idml_cell_props`.
void read_idml_cell_styles(IdmlReadState& state, pugi::xml_node part);

}  // namespace layout::idml
