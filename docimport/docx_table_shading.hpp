#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

// How a table style shades cells: the whole table, and the parts it formats apart ("firstRow",
// "band1Horz", "nwCell" and the others), each by its fill.
struct DocxTableShading {
    std::optional<ImportColour> whole;
    std::map<std::string, ImportColour> parts;
};

DocxTableShading read_docx_table_shading(pugi::xml_node style);

// Which parts of its style a table shows, from its "tblLook"; Word's own choice without one.
struct DocxTableLook {
    bool first_row = true;
    bool last_row = false;
    bool first_column = true;
    bool last_column = false;
    bool row_bands = true;
    bool column_bands = false;
    std::uint64_t row_band = 1;  // rows to a band
    std::uint64_t column_band = 1;
};

DocxTableLook read_docx_table_look(pugi::xml_node tblpr);

// Where a cell stands in its table: its row, and the grid columns it covers.
struct DocxCellPlace {
    std::uint64_t row = 0;
    std::uint64_t rows = 0;
    std::uint64_t column = 0;
    std::uint64_t column_end = 0;
    std::uint64_t columns = 0;
};

// The parts of a table style that format a cell there, in the order Word layers them over the whole
// table's format: column bands, row bands, the first and last columns, the first and last rows, then the
// corner cells.
std::vector<std::string_view> docx_cell_parts(const DocxTableLook& look, const DocxCellPlace& place);

// The fill the style gives a cell there.
std::optional<ImportColour> docx_style_shading(const DocxTableShading& shading, const DocxTableLook& look,
                                               const DocxCellPlace& place);

}  // namespace docimport
