#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/model/story.hpp"

namespace layout::model {

inline constexpr double kNewTableRowHeight = 18.0;
inline constexpr double kFallbackRowHeight = 18.0;
inline constexpr double kFallbackColumnWidth = 72.0;
inline constexpr double kNewTableSpace = 4.0;
inline constexpr std::size_t kMostConvertedRows = 5000;
inline constexpr std::size_t kMostConvertedColumns = 64;

// A cell covering one grid position, holding one empty paragraph.
Cell new_cell(std::uint64_t row, std::uint64_t column);

// A table of rows by columns (0 counts as 1) sharing `width` evenly; rows 18 high; one cell per position,
// row by row.
Table new_table(std::uint64_t rows, std::uint64_t columns, std::uint64_t header_rows, double width);

// Inserts a row before `index` (past the end appends). Cells spanning across the new row grow over it.
void table_insert_row(Table& table, std::uint64_t index);

// Inserts a column before `index` (past the end appends). Cells spanning across the new column grow over it.
void table_insert_column(Table& table, std::uint64_t index);

// Makes the cell at (row, column) cover rows by columns (0 counts as 1); the cells anchored inside give it
// their paragraphs that hold text and are removed.
void merge_cells(Table& table, std::uint64_t row, std::uint64_t column, std::uint64_t rows,
                 std::uint64_t columns);

// A table of cell texts, one row per line that holds any text; the first row is a header when there are
// several. None for no such line, or more than 5000 lines or 64 texts in a line.
std::optional<Table> text_to_table(const std::vector<std::vector<std::string>>& lines, double width);

}  // namespace layout::model
