#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "geometry/rect.hpp"
#include "layout/model/document.hpp"
#include "layout/model/item.hpp"

namespace layout::model {

// Item geometry stays within this many points of the origin on both axes.
inline constexpr double kWorldLimit = 250000.0;

// Most path points handed to the canvas for one shape.
inline constexpr std::size_t kMaxPathAnchors = 10000;

// One point of a shape's path in page coordinates; `element` counts ClosePath elements too.
struct PathAnchor {
    std::uint64_t element = 0;
    Point point;
    friend bool operator==(const PathAnchor&, const PathAnchor&) = default;
};

// The item's bounds, or the box of its four transformed corners when it is transformed; a NaN coordinate is
// skipped when the other operand is a number.
Rect item_extent(const Item& item);

// The normalised box of two corners: minimum and maximum on each axis, a NaN in one corner giving way to the
// other's number.
Rect normalized_rect(Point a, Point b);

// Moves the item and its descendants by (dx, dy): an untransformed item or a group moves its bounds and free
// paths, a transformed one its translation. The offset is not checked.
void move_item_tree(Item& item, double dx, double dy);

// An offset clamped to [lo, hi]; 0 when the offset is not finite or no offset fits.
double clamp_offset(double offset, double lo, double hi);

// Moves the items together, clamping the offset so that the union of their extents stays inside the world.
void move_items(Document& document, std::span<const Id> ids, double dx, double dy);

// Maps the bounds (normalised) and free paths of the item and, for a group, of every descendant; transforms
// are left as they are.
void map_item_geometry(Item& item, const geometry::Affine& a);

// Scales the item's geometry onto new bounds; a degenerate size changes only a line, which takes the bounds.
void set_item_bounds(Document& document, Id id, Rect bounds);

// Sets the width (or the height) from the inspector, at least 1 and inside the world.
void set_item_size(Document& document, Id id, bool width, double size);

// Composes the transformation onto every item that is not a group among the items and their descendants,
// then refreshes the group bounds inside each item.
void edit_items(Document& document, std::span<const Id> ids, const geometry::Affine& a);

// A non-empty group's bounds become the union of its children's extents, children refreshed first.
void update_group_bounds(Item& item);

// Moves one path point of a shape to a page point, turning the shape into a free path. False when nothing
// changed.
bool edit_item_path(Document& document, Id id, std::size_t element, double x, double y);

// Moves the picture inside its frame, switching the frame to manual placement where the picture lies now.
void pan_picture(Document& document, Id id, double dx, double dy);

// The points of a shape's path for the canvas, at most kMaxPathAnchors of them.
std::vector<PathAnchor> shape_path_anchors(const Item& item);

// The outline of the item's frame shape, shape or bounds, in page coordinates.
geometry::Path item_outline_path(const Item& item, double corner_radius);

}  // namespace layout::model
