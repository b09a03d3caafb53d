#pragma once

#include <cstdint>
#include <optional>

#include "geometry/point.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::canvas_edit {

// The id of the topmost direct member of a group hit at a document point; none for other items.
std::optional<layout::model::Id> hit_group_child(geometry::Point point, geometry::Point page_origin,
                                                 double tolerance, const layout::model::Item& group);

// How far the top left corner of an item's extent lies in `b` from where it lies in `a`; none when either
// document lacks the item.
std::optional<geometry::Point> item_displacement(const layout::model::Document& a,
                                                 const layout::model::Document& b, layout::model::Id id);

// A document point pulled onto the nearest line of the placement's page within 7 view pixels per axis;
// unchanged while snapping is off.
geometry::Point snap_point(const HitView& view, bool snapping, const PagePlacement& placement, double x,
                           double y);
geometry::Point snap_point(Editor& editor, const PagePlacement& placement, double x, double y);

// Starts a table-line gesture on a copy of the document in view.
void begin_canvas_drag(Editor& editor, const TableLineHit& start, EditorContext& cx);

// Starts a create gesture at the snapped point on the page under it (or the nearest page).
void begin_create_drag(Editor& editor, double x, double y);

struct PressKeys {
    bool shift = false;
    bool option = false;  // Alt: a move duplicates
    int clicks = 1;
};

// The selection tool's press: a handle, a corner turn, an item (with double clicks by kind), or a
// selection rectangle.
void canvas_press(Editor& editor, PressKeys keys, gui::Window& window, EditorContext& cx, double x, double y);

// The transform tool's press: turn, scale or slant the selection about its centre; a press off the
// selection is a selection press.
void transform_tool_press(Editor& editor, TransformMode mode, PressKeys keys, gui::Window& window,
                          EditorContext& cx, double x, double y);

}  // namespace quirel_app::editor::canvas_edit
