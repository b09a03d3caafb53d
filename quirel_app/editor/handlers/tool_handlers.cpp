#include <optional>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/pointer/pen_tool.hpp"
#include "shell/active_guide.hpp"
#include "texts/areas/canvas_input.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

// Choosing a tool: text editing ends unless the tool keeps it, the pending thread goes and, for every
// tool but the pen, the unfinished pen path is dropped.
void choose_tool(Editor& editor, Tool tool, bool end_text, bool keep_sub, EditorContext& cx) {
    if (end_text) canvas_edit::end_text_editing(editor, cx);
    editor.pending_thread.reset();
    if (tool.kind != 8) editor.pen_path.reset();
    editor.tool.kind = tool.kind;
    if (!keep_sub) editor.tool.sub = tool.sub;
    if (tool.kind == 5) editor.last_shape = tool.sub;
    editor.tool_chosen = true;
    cx.notify();
}

bool drawing_with_pen(const Editor& editor) {
    return editor.tool.kind == 8 && editor.pen_path.has_value();
}

}  // namespace

#define FOLVANE_TOOL(type, handler, kind, sub, end_text, keep_sub)                       \
    void handler(Editor& editor, const quirel::type&, gui::Window&, EditorContext& cx) { \
        choose_tool(editor, Tool{kind, sub}, end_text, keep_sub, cx);                    \
    }

FOLVANE_TOOL(ToolSelect, on_tool_select, 0, 0, false, true)
FOLVANE_TOOL(ToolDirect, on_tool_direct, 1, 0, true, true)
FOLVANE_TOOL(ToolTurn, on_tool_turn, 2, 0, true, false)
FOLVANE_TOOL(ToolScale, on_tool_scale, 2, 1, true, false)
FOLVANE_TOOL(ToolText, on_tool_text, 3, 0, false, true)
FOLVANE_TOOL(ToolFrame, on_tool_frame, 4, 0, true, true)
FOLVANE_TOOL(ToolRect, on_tool_rect, 5, 0, true, false)
FOLVANE_TOOL(ToolEllipse, on_tool_ellipse, 5, 1, true, false)
FOLVANE_TOOL(ToolPolygon, on_tool_polygon, 5, 2, true, false)
FOLVANE_TOOL(ToolLine, on_tool_line, 5, 3, true, false)
FOLVANE_TOOL(ToolTable, on_tool_table, 6, 0, true, true)
FOLVANE_TOOL(ToolEyedropper, on_tool_eyedropper, 7, 0, true, true)
FOLVANE_TOOL(ToolPen, on_tool_pen, 8, 0, true, true)
FOLVANE_TOOL(ToolGradient, on_tool_gradient, 9, 0, true, true)
FOLVANE_TOOL(ToolHand, on_tool_hand, 10, 0, true, true)
FOLVANE_TOOL(ToolZoom, on_tool_zoom, 11, 0, true, true)

#undef FOLVANE_TOOL

void on_tool_transform(Editor& editor, const quirel::ToolTransform&, gui::Window&, EditorContext& cx) {
    const std::uint8_t sub = editor.tool.kind == 2 ? editor.tool.sub : 0;
    choose_tool(editor, Tool{2, sub}, true, false, cx);
}

void on_cancel_tool(Editor& editor, const quirel::CancelTool&, gui::Window& window, EditorContext& cx) {
    if (drawing_with_pen(editor)) {
        pointer::finish_pen_path(editor, false, window, cx);
    } else if (editor.pending_thread) {
        editor.pending_thread.reset();
        ui::dismiss_toast_saying(texts::current_texts<texts::CanvasInputTexts>().canvas_input_continue_hint,
                                 cx.app());
        cx.notify();
    } else if (document_open(editor) && editor.current()->caret) {
        canvas_edit::end_text_editing(editor, cx);
    } else if (shell::read_pending_global(cx.app())) {
        shell::clear_pending_global(cx.app());
    } else {
        set_selection(editor, {}, cx);
        editor.tool.kind = 0;
        cx.notify();
    }
}

void on_finish_tool(Editor& editor, const quirel::FinishTool&, gui::Window& window, EditorContext& cx) {
    if (drawing_with_pen(editor)) {
        pointer::finish_pen_path(editor, false, window, cx);
        return;
    }
    if (!document_open(editor)) return;
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    if (ids.empty()) return;
    const layout::model::Item* item = find_document_item(view_document(editor)->layout, ids.front());
    const auto* frame = item ? std::get_if<layout::model::TextFrame>(&item->kind) : nullptr;
    if (!frame) return;
    editor.current()->caret = TextCaret{std::nullopt, frame->story, {0, 0}, {0, 0}};
    cx.notify();
}

}  // namespace quirel_app::editor
