#pragma once

#include <vector>

#include "layout/model/story.hpp"

namespace layout::epub {

// The cells a book's row writes, left to right: a table's cell, or none for a place no cell starts in
// nor covers, which is written as an empty cell so that the cells after it keep their columns.
using RowPlaces = std::vector<const model::Cell*>;

// Each row's places up to its last cell, by column; a place a cell above or to the left spans into is
// left out, since that cell's spans cover it. A cell in a row past the table's rows is not written.
std::vector<RowPlaces> table_places(const model::Table& table);

}  // namespace layout::epub
