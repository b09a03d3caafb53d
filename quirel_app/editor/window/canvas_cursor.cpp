#include "quirel_app/editor/window/canvas_cursor.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::window {

namespace {

gui::CursorStyle handle_cursor(ResizeHandle handle) {
    switch (handle) {
        case ResizeHandle::TopLeft:
        case ResizeHandle::BottomRight:
            return gui::CursorStyle::ResizeNwse;
        case ResizeHandle::TopRight:
        case ResizeHandle::BottomLeft:
            return gui::CursorStyle::ResizeNesw;
        case ResizeHandle::TopCentre:
        case ResizeHandle::BottomCentre:
            return gui::CursorStyle::ResizeUpDown;
        case ResizeHandle::RightCentre:
        case ResizeHandle::LeftCentre:
            break;
    }
    return gui::CursorStyle::ResizeLeftRight;
}

gui::CursorStyle line_cursor(canvas_edit::TableLineKind kind) {
    return kind == canvas_edit::TableLineKind::Column ? gui::CursorStyle::ResizeLeftRight
                                                      : gui::CursorStyle::ResizeUpDown;
}

}  // namespace

gui::CursorStyle canvas_cursor(const CursorState& s) {
    if (s.space_held || s.tool.kind == ToolKind::Hand || s.middle_pan) return gui::CursorStyle::Grab;
    if (s.continue_pending) return gui::CursorStyle::Crosshair;
    if (!s.pointer) return gui::CursorStyle::Arrow;
    switch (s.tool.kind) {
        case ToolKind::Selection:
        case ToolKind::DirectSelection:
            if (s.control_point) return gui::CursorStyle::PointingHand;
            if (s.handle) return handle_cursor(*s.handle);
            if (s.table_line) return line_cursor(*s.table_line);
            if (s.caret && s.text_frame) return gui::CursorStyle::IBeam;
            return gui::CursorStyle::Arrow;
        case ToolKind::Transform:
            return s.selected ? gui::CursorStyle::Crosshair : gui::CursorStyle::Arrow;
        case ToolKind::Text:
            if (s.table_line) return line_cursor(*s.table_line);
            if (s.text_frame || s.path_text) return gui::CursorStyle::IBeam;
            return gui::CursorStyle::Crosshair;
        case ToolKind::Eyedropper:
        case ToolKind::Zoom:
            return gui::CursorStyle::PointingHand;
        default:
            return gui::CursorStyle::Crosshair;
    }
}

CursorState cursor_state(Editor& editor) {
    CursorState state;
    state.space_held = editor.space_panning;
    state.middle_pan = editor.gesture_anchor.value == 1;
    state.continue_pending = editor.pending_thread.has_value();
    state.tool = editor.tool;
    state.pointer = editor.pointer_over_canvas && editor.last_pointer.has_value();
    const DocumentTab* tab = editor.current();
    if (!tab) return state;
    state.caret = tab->caret.has_value();
    state.selected = !selection_ids(editor).empty();
    const bool select_tools =
        state.tool.kind == ToolKind::Selection || state.tool.kind == ToolKind::DirectSelection;
    if (!state.pointer || (!select_tools && state.tool.kind != ToolKind::Text)) return state;
    std::optional<StepLayout> storage;
    const std::optional<canvas_edit::HitView> view = canvas_edit::editor_hit_view(editor, storage);
    if (!view) return state;
    const double x = editor.last_pointer->x;
    const double y = editor.last_pointer->y;
    if (const auto line = canvas_edit::canvas_hover_info(*view, x, y)) state.table_line = line->kind;
    state.text_frame = canvas_edit::text_frame_at_point(*view, x, y).has_value();
    if (select_tools) {
        state.control_point = canvas_edit::selected_point_at(*view, x, y).has_value();
        if (const auto handle = canvas_edit::handle_at_point(*view, x, y)) state.handle = handle->handle;
    } else {
        state.path_text = canvas_edit::path_text_hit(*view, x, y).has_value();
    }
    return state;
}

}  // namespace quirel_app::editor::window
