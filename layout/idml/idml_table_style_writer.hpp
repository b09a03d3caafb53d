#pragma once

#include <optional>
#include <string>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// How a table style shows a cell with nothing of its own: its body's look, over which heading and footing
// rows take their own.
layout::model::CellProps idml_region_look(const layout::model::TableStyle& style, bool heading);

// The cell styles that hold each table style's body and heading rows, then the table styles, each naming
// them, with their borders and every second row's fill: the two groups of the styles part.
std::string idml_table_style_groups(IdmlColorTable& table);

// The attribute naming the table's style, or no style where the document lacks it.
std::string idml_applied_table_style(const layout::model::Document& document,
                                     const layout::model::Table& table);

// What reading gives a cell of the table that has nothing of its own: the look its table's style gives its
// region and, in a body row without a fill, every second row's fill or none; nothing without a style.
layout::model::CellProps idml_styled_cell_look(const layout::model::Document& document,
                                               const layout::model::Table& table,
                                               const layout::model::Cell& cell);

}  // namespace layout::idml
