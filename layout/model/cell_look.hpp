#pragma once

#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"

namespace layout::model {

// The table style the table names by id, or by name for a table that names one so; none when the
// document has neither.
const TableStyle* table_style_of(const StyleList<TableStyle>& styles, const Table& table);

// How the cell looks in its table: the table style's body settings, then its heading settings in heading
// and closing rows or its every-second-row fill in the second, fourth… body row, then the cell style
// chain, then the cell's own. A setting none of them sets stays unset.
CellProps cell_look(const Styles& styles, const Table& table, const Cell& cell);

}  // namespace layout::model
