#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport {

// Where a cell stands in the table being built: its row, and its place among the row's cells.
struct CellPlace {
    std::size_t row = 0;
    std::size_t cell = 0;
};

// The columns that cells of earlier rows cover by spanning down into the current row, so that the
// row's own cells can be kept in their columns with an empty cell where a span covers one.
class RowSpans {
  public:
    struct Cover {
        std::uint16_t colspan = 1;
        CellPlace origin;  // the cell that spans down
    };
    // The span that covers the current row from `column` on, when one starts there.
    std::optional<Cover> covering(std::uint64_t column) const;
    // The first column at or after `column` where a span covers the current row.
    std::optional<std::uint64_t> next_covered(std::uint64_t column) const;
    // A cell of the current row at `column`, `colspan` wide and `rows` rows high, standing at `origin`.
    void add(std::uint64_t column, std::uint16_t colspan, std::uint64_t rows, CellPlace origin);
    // The current row is done: the spans reach one row further down.
    void next_row();

  private:
    struct Span {
        Cover cover;
        std::uint64_t rows_left = 0;  // rows it covers from the current one on
    };
    std::map<std::uint64_t, Span> active_;               // by column
    std::vector<std::pair<std::uint64_t, Span>> added_;  // by cells of the current row
};

// The cell at `origin` covers one more row: the one that has just been given an empty cell for it.
void grow_row_span(std::vector<ImportRow>& rows, CellPlace origin);

}  // namespace docimport
