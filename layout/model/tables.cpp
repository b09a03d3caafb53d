#include "layout/model/tables.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <string_view>

#include "base/utf8.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

bool covers(const Cell& cell, std::uint64_t row, std::uint64_t column) {
    return row >= cell.row && row - cell.row < cell.row_span && column >= cell.column &&
           column - cell.column < cell.column_span;
}

bool covered(const Table& table, std::uint64_t row, std::uint64_t column) {
    return std::any_of(table.cells.begin(), table.cells.end(),
                       [&](const Cell& cell) { return covers(cell, row, column); });
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t first = text.size();
    std::size_t last = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(text, pos);
        if (u_isUWhiteSpace(static_cast<UChar32>(cp))) continue;
        first = std::min(first, at);
        last = pos;
    }
    return first < last ? text.substr(first, last - first) : std::string_view();
}

// A paragraph with no text and no object, such as a new cell's, adds only a blank line.
bool holds_text(const Para& para) {
    return paragraph_text_length(para) > 0;
}

}  // namespace

Cell new_cell(std::uint64_t row, std::uint64_t column) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.paragraphs.push_back(Para{});
    return cell;
}

Table new_table(std::uint64_t rows, std::uint64_t columns, std::uint64_t header_rows, double width) {
    const std::uint64_t n = columns == 0 ? 1 : columns;
    const std::uint64_t m = rows == 0 ? 1 : rows;
    Table table;
    table.columns.assign(n, width / static_cast<double>(n));
    table.rows.assign(m, kNewTableRowHeight);
    table.cells.reserve(n * m);
    for (std::uint64_t r = 0; r < m; ++r) {
        for (std::uint64_t c = 0; c < n; ++c) table.cells.push_back(new_cell(r, c));
    }
    table.header_rows = std::min(header_rows, m);
    table.footer_rows = 0;
    table.style.reset();
    table.space = kNewTableSpace;
    return table;
}

void table_insert_row(Table& table, std::uint64_t index) {
    const std::uint64_t k = std::min<std::uint64_t>(index, table.rows.size());
    for (Cell& cell : table.cells) {
        if (cell.row >= k) {
            ++cell.row;
        } else if (k - cell.row < cell.row_span) {
            ++cell.row_span;
        }
    }
    const double height = table.rows.empty() ? kFallbackRowHeight : table.rows[k == 0 ? 0 : k - 1];
    table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(k), height);
    for (std::uint64_t j = 0; j < table.columns.size(); ++j) {
        if (!covered(table, k, j)) table.cells.push_back(new_cell(k, j));
    }
    if (k < table.header_rows) ++table.header_rows;
}

void table_insert_column(Table& table, std::uint64_t index) {
    const std::uint64_t k = std::min<std::uint64_t>(index, table.columns.size());
    for (Cell& cell : table.cells) {
        if (cell.column >= k) {
            ++cell.column;
        } else if (k - cell.column < cell.column_span) {
            ++cell.column_span;
        }
    }
    const double width = table.columns.empty() ? kFallbackColumnWidth : table.columns[k == 0 ? 0 : k - 1];
    table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(k), width);
    for (std::uint64_t j = 0; j < table.rows.size(); ++j) {
        if (!covered(table, j, k)) table.cells.push_back(new_cell(j, k));
    }
}

void merge_cells(Table& table, std::uint64_t row, std::uint64_t column, std::uint64_t rows,
                 std::uint64_t columns) {
    const std::uint64_t h = rows == 0 ? 1 : rows;
    const std::uint64_t w = columns == 0 ? 1 : columns;
    const auto inside = [&](const Cell& cell) {
        return cell.row >= row && cell.row - row < h && cell.column >= column && cell.column - column < w;
    };
    std::vector<Para> moved;
    std::vector<Cell> kept;
    kept.reserve(table.cells.size());
    std::optional<std::size_t> anchor;
    for (Cell& cell : table.cells) {
        if (cell.row == row && cell.column == column && !anchor) {
            anchor = kept.size();
            kept.push_back(std::move(cell));
        } else if (inside(cell)) {
            for (Para& para : cell.paragraphs) {
                if (holds_text(para)) moved.push_back(std::move(para));
            }
        } else {
            kept.push_back(std::move(cell));
        }
    }
    // Without a cell anchored at the corner, a new one takes the merged area, so the text of the removed
    // cells is not lost.
    if (!anchor) {
        anchor = kept.size();
        kept.push_back(new_cell(row, column));
        if (!moved.empty()) kept.back().paragraphs.clear();
    }
    Cell& target = kept[*anchor];
    target.row_span = h;
    target.column_span = w;
    // An empty corner cell takes the moved text in place of its blank line.
    if (!moved.empty() && std::none_of(target.paragraphs.begin(), target.paragraphs.end(), holds_text)) {
        target.paragraphs.clear();
    }
    for (Para& para : moved) target.paragraphs.push_back(std::move(para));
    table.cells = std::move(kept);
}

std::optional<Table> text_to_table(const std::vector<std::vector<std::string>>& lines, double width) {
    std::vector<const std::vector<std::string>*> kept;
    std::size_t column_count = 0;
    for (const std::vector<std::string>& line : lines) {
        const bool has_text = std::any_of(line.begin(), line.end(), [](const std::string& text) {
            return !trim_white_space(text).empty();
        });
        if (!has_text) continue;
        kept.push_back(&line);
        column_count = std::max(column_count, line.size());
    }
    if (kept.empty() || kept.size() > kMostConvertedRows || column_count > kMostConvertedColumns) {
        return std::nullopt;
    }
    Table table = new_table(kept.size(), column_count, kept.size() > 1 ? 1 : 0, width);
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const std::vector<std::string>& line = *kept[j];
        for (std::size_t k = 0; k < line.size(); ++k) {
            Cell& cell = table.cells[j * column_count + k];
            cell.paragraphs.assign(1, new_paragraph(std::nullopt, trim_white_space(line[k])));
        }
    }
    return table;
}

}  // namespace layout::model
