#pragma once

#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::handlers {

// The pending story continues in the empty text frame of another story under the point, else in a new
// frame filling the page's column there (or its margin box), as one step.
void continue_thread(Editor& editor, layout::model::Id story, const canvas_edit::HitView& view, double x,
                     double y, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::handlers
