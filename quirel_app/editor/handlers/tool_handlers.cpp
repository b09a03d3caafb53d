#include <optional>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/editor.hpp"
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
    if (tool.kind != ToolKind::Pen) editor.pen_path.reset();
    editor.tool.kind = tool.kind;
    if (!keep_sub) editor.tool.sub = tool.sub;
    if (tool.kind == ToolKind::Shape) editor.last_shape = shape_of(tool);
    editor.tool_chosen = true;
    cx.notify();
}

bool drawing_with_pen(const Editor& editor) {
    return editor.tool.kind == ToolKind::Pen && editor.pen_path.has_value();
}

}  // namespace

#define FOLVANE_TOOL(type, handler, tool, end_text, keep_sub)                            \
    void handler(Editor& editor, const quirel::type&, gui::Window&, EditorContext& cx) { \
        choose_tool(editor, tool, end_text, keep_sub, cx);                               \
    }

FOLVANE_TOOL(ToolSelect, on_tool_select, Tool{ToolKind::Selection}, false, true)
FOLVANE_TOOL(ToolDirect, on_tool_direct, Tool{ToolKind::DirectSelection}, true, true)
FOLVANE_TOOL(ToolTurn, on_tool_turn, transform_tool(TransformMode::Turn), true, false)
FOLVANE_TOOL(ToolScale, on_tool_scale, transform_tool(TransformMode::Scale), true, false)
FOLVANE_TOOL(ToolText, on_tool_text, Tool{ToolKind::Text}, false, true)
FOLVANE_TOOL(ToolFrame, on_tool_frame, Tool{ToolKind::Frame}, true, true)
FOLVANE_TOOL(ToolRect, on_tool_rect, shape_tool(ShapeTool::Rectangle), true, false)
FOLVANE_TOOL(ToolEllipse, on_tool_ellipse, shape_tool(ShapeTool::Ellipse), true, false)
FOLVANE_TOOL(ToolPolygon, on_tool_polygon, shape_tool(ShapeTool::Polygon), true, false)
FOLVANE_TOOL(ToolLine, on_tool_line, shape_tool(ShapeTool::Line), true, false)
FOLVANE_TOOL(ToolTable, on_tool_table, Tool{ToolKind::Table}, true, true)
FOLVANE_TOOL(ToolEyedropper, on_tool_eyedropper, Tool{ToolKind::Eyedropper}, true, true)
FOLVANE_TOOL(ToolPen, on_tool_pen, Tool{ToolKind::Pen}, true, true)
FOLVANE_TOOL(ToolGradient, on_tool_gradient, Tool{ToolKind::Gradient}, true, true)
FOLVANE_TOOL(ToolHand, on_tool_hand, Tool{ToolKind::Hand}, true, true)
FOLVANE_TOOL(ToolZoom, on_tool_zoom, Tool{ToolKind::Zoom}, true, true)

#undef FOLVANE_TOOL

void on_tool_transform(Editor& editor, const quirel::ToolTransform&, gui::Window&, EditorContext& cx) {
    const TransformMode mode =
        editor.tool.kind == ToolKind::Transform ? transform_of(editor.tool) : TransformMode::Turn;
    choose_tool(editor, transform_tool(mode), true, false, cx);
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
        editor.tool.kind = ToolKind::Selection;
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
