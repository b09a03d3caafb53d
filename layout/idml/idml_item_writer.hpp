#pragma once

#include <string>

#include "geometry/affine.hpp"
#include "layout/idml/idml_colour_table.hpp"
#include "layout/model/item.hpp"

namespace layout::idml {

inline constexpr unsigned kMaxWrittenDepth = 64;

// Appends one page item, with everything inside it, to a spread body.
void write_idml_item(IdmlColorTable& table, std::string& out, const layout::model::Item& item,
                     const geometry::Affine& outer, unsigned depth);

std::string idml_matrix_text(const geometry::Affine& m);

// Where the picture lies inside the item's bounds, in item coordinates.
geometry::Rect picture_box(const geometry::Rect& bounds, double width, double height,
                           layout::model::ImageFit fit, geometry::Point offset, double scale);

}  // namespace layout::idml
