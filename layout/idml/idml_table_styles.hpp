#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/story.hpp"

namespace layout::idml {

// The file's name for a table of no style.
inline constexpr std::string_view kNoTableStyle = "TableStyle/$ID/[No table style]";

// The table styles of a styles part; those the file makes, not the program's own, become the document's
// too, for its tables to take.
void read_idml_table_styles(IdmlReadState& state, pugi::xml_node part);

// A Table element's attributes over those of its applied table style and the styles that one is based on, in
// a tree of one Table element without children. A style gives its alternating fills by their counts alone
// (none where both are 0); the look names the rows or columns they alternate by as a table does.
IdmlXml idml_table_look(const IdmlReadState& state, pugi::xml_node table);

// The cell style the look gives the region a cell stands in: heading and footing rows first, then the first
// and last columns, else the body; a region the style sets as the body's takes the body's.
std::optional<std::string> idml_region_cell_style(pugi::xml_node look, const layout::model::Table& table,
                                                  const layout::model::Cell& cell);

}  // namespace layout::idml
