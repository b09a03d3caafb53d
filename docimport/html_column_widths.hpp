#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "docimport/html_styles.hpp"

namespace docimport {

// The widths a page gives a table's columns, on its "col" elements or on the cells of one column, as a
// browser lays the table out by them.
class HtmlColumnWidths {
  public:
    // A "col" element: the next columns, as many as it spans, take its width.
    void add_col(HtmlAttributes attributes);
    // A cell in `column`: a cell of one column gives that column a width where no "col" or earlier cell has.
    void add_cell(std::uint64_t column, std::uint16_t colspan, HtmlAttributes attributes);
    // The widths of the first `columns` columns, relative to one another; none unless every column has one,
    // all shares or all lengths.
    std::vector<float> widths(std::uint64_t columns) const;

  private:
    std::vector<std::optional<HtmlWidth>> by_cols_;
    std::vector<std::optional<HtmlWidth>> by_cells_;
    std::uint64_t next_col_ = 0;
};

}  // namespace docimport
