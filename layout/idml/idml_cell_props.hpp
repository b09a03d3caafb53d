#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/model/story.hpp"

namespace layout::idml {

// The attributes of a Cell element for how the cell looks: its fill where the look or `read_as` sets
// one, and insets on all four sides, vertical justification and the same stroke on all four edges where
// the look sets them otherwise than `read_as`, what reading gives a cell without them.
std::string idml_cell_attributes(IdmlColorTable& table, const layout::model::CellProps& look,
                                 const layout::model::CellProps& read_as);

// The attributes of a paint named `name` ("Fill", "EndRowFill"): its colour and, below full, its tint.
std::string idml_paint_attributes(IdmlColorTable& table, std::string_view name,
                                  const layout::model::Paint& paint);

// The paint of the attributes named `name`: none for the file's none, nothing without them.
std::optional<layout::model::Paint> idml_paint_of(const IdmlReadState& state, pugi::xml_node element,
                                                  std::string_view name);

// What a cell style sets of a cell's look, with what the styles it is based on set; nothing for no style.
layout::model::CellProps idml_cell_style_props(const IdmlReadState& state,
                                               const std::optional<std::string>& style);

// A Cell element's fill, insets, vertical justification and stroke, each where the element gives it, else
// where its applied cell style or one that style is based on does, else the cell style its table's style
// gives its region; the top inset and the top edge stand for the other sides, which the model does not
// tell apart.
layout::model::CellProps read_idml_cell_props(const IdmlReadState& state, pugi::xml_node cell,
                                              const std::optional<std::string>& region_style);

// A table's fills that alternate by rows or by columns and its row and column strokes that alternate, from
// the table's look (`idml_table_look`), given to the cells of none of their own; heading and footing rows
// keep theirs.
void alternate_idml_cells(const IdmlReadState& state, pugi::xml_node look, layout::model::Table& table);

// The cell styles of a styles part, for `read_idml_cell_props`.
void read_idml_cell_styles(IdmlReadState& state, pugi::xml_node part);

}  // namespace layout::idml
