#pragma once

#include "geometry/point.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::pointer {

// What a pointer move changes in the running gesture: a fresh preview computed from the gesture's base,
// or only the gesture's own points. `reach` is the snapping distance in points.
void update_gesture(Editor& editor, geometry::Point pointer, bool shift, double reach, gui::Window& window,
                    EditorContext& cx);

}  // namespace quirel_app::editor::pointer
