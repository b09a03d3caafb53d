#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/model/story.hpp"

namespace layout::epub {

// The cells a book's row writes, left to right: a table's cell, or none for a place no cell starts in
// nor covers, which is written as an empty cell so that the cells after it keep their columns.
using RowPlaces = std::vector<const model::Cell*>;

// Each row's places up to its last cell, by column; a place a cell above or to the left spans into is
// left out, since that cell's spans cover it. A cell in a row past the table's rows is not written.
std::vector<RowPlaces> table_places(const model::Table& table);

// The rows a table's head and foot hold in a book, where a reader repeats them on each page the table
// runs over, as they repeat in each frame: the header rows first and the footer rows last, the others
// the body between.
struct RowGroups {
    std::uint64_t head = 0;
    std::uint64_t body_end = 0;  // the first row of the foot, or the row count
};

// The table's row groups; none when it has neither header nor footer rows, or when a cell spans out of
// one into the next, which a reader would cut at the group's end.
std::optional<RowGroups> row_groups(const model::Table& table);

}  // namespace layout::epub
