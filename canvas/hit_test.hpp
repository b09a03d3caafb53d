#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "geometry/affine.hpp"
#include "layout/model/document.hpp"
#include "layout/scene/page_raster.hpp"

namespace canvas {

using layout::scene::PagePlacement;

// Transforms whose determinant is at most this in magnitude are treated as singular.
inline constexpr double kSingularDeterminant = 1e-12;

// The placement holding the point (min <= p < max on both axes), else the nearest one, the first of
// equally near ones; none without placements.
std::optional<PagePlacement> page_at_point(const layout::scene::PagePlacements& placements, double x, double y);

// None when |det| <= 1e-12 or the determinant is NaN; a stricter test than Affine::inverse.
std::optional<geometry::Affine> invert_transform(const geometry::Affine& transform);

// Whether an item is hit at a point in page coordinates; `tolerance` is in the item's own coordinates.
bool item_hit_test(const layout::model::Item& item, double x, double y, double tolerance);

// The page's items that can be hit, topmost first: hidden and locked items, those on hidden or locked
// layers and, unless included, template items are left out. An item on an unknown layer stays.
std::vector<const layout::model::Item*> page_items_topmost_first(const layout::model::Document& document,
                                                                 std::size_t page, bool include_templates);

}  // namespace canvas
