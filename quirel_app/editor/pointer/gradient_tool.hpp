#pragma once

#include <optional>

#include "doc_format/document_state.hpp"
#include "geometry/affine.hpp"
#include "geometry/point.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The gradient tool: a drag over an item sets the angle of its gradient fill, previewed on every move
// and committed by the release.
namespace quirel_app::editor::pointer {

// The angle in degrees, 0 to below 360, counter-clockwise in the item's own axes with y up, of a drag
// vector on the page; in 45 degree steps with shift. None when the drag is shorter than 1 pt or the
// transform is singular.
std::optional<double> gradient_drag_angle(const geometry::Affine& transform, geometry::Point drag,
                                          bool shift);

// The press: the topmost item hit, else the one selected item, starts the drag when it is a text frame, a
// picture frame or a shape other than a line.
void begin_gradient_drag(Editor& editor, EditorContext& cx, double x, double y);

// One move of the drag: the base with the item's own fill set to its effective fill at the new angle.
void drag_gradient_direction(Editor& editor, const doc_format::DocumentState& base, layout::model::Id item,
                             bool shift, gui::Window& window, EditorContext& cx, geometry::Point start,
                             geometry::Point pointer);

}  // namespace quirel_app::editor::pointer
