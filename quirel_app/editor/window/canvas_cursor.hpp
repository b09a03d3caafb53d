#pragma once

#include <optional>

#include "gui/style.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::window {

// What the canvas's cursor depends on: the editor's flags and what lies under the pointer.
struct CursorState {
    bool space_held = false;
    bool middle_pan = false;
    bool continue_pending = false;
    bool pointer = false;  // the pointer is over the canvas
    Tool tool = {};
    bool selected = false;
    bool caret = false;
    bool control_point = false;
    std::optional<ResizeHandle> handle = std::nullopt;
    std::optional<canvas_edit::TableLineKind> table_line = std::nullopt;
    bool text_frame = false;
    bool path_text = false;
};

// The cursor of the first rule that applies.
gui::CursorStyle canvas_cursor(const CursorState& state);

// The state of the editor, with the hit tests run at its last pointer position.
CursorState cursor_state(Editor& editor);

}  // namespace quirel_app::editor::window
