#include "canvas/hit_test.hpp"
#include "canvas/viewport.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/cell_caret.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/canvas/look_click.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/handlers/canvas_thread.hpp"
#include "quirel_app/editor/handlers/text_in_shapes.hpp"
#include "quirel_app/editor/pointer/canvas_view.hpp"
#include "quirel_app/editor/pointer/gradient_tool.hpp"
#include "quirel_app/editor/pointer/pen_tool.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/view_page.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/canvas_input.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::handlers {
namespace {

namespace ce = canvas_edit;

constexpr double kRulerBand = 20.0;
constexpr float kWheelLine = 24.0f;

// A window point made a view point: minus the canvas element's origin once it has been laid out.
geometry::Point view_point(const Editor& editor, gui::Point at, gui::App& app) {
    geometry::Point p{at.x, at.y};
    if (!editor.canvas) return p;
    const auto& bounds = editor.canvas.read(app).bounds_cell->bounds;
    if (bounds) {
        p.x -= bounds->origin.x;
        p.y -= bounds->origin.y;
    }
    return p;
}

canvas::Viewport viewport_of(const Editor& editor, gui::App& app) {
    if (!editor.canvas) return {};
    return editor.canvas.read(app).viewport;
}

// A press while a caret is set: true when it stays within the text being edited.
bool text_press(Editor& editor, const gui::MouseDownEvent& event, geometry::Point p, EditorContext& cx) {
    DocumentTab& tab = *editor.current();
    std::optional<StepLayout> storage;
    const auto view = ce::editor_hit_view(editor, storage);
    const bool text_tools = editor.tool.kind == ToolKind::Selection || editor.tool.kind == ToolKind::Text;
    if (!view || !text_tools || !ce::text_frame_at_point(*view, p.x, p.y)) {
        ce::end_text_editing(editor, cx);
        return false;
    }
    if (event.click_count >= 3) {
        ce::select_paragraph(editor);
    } else if (event.click_count == 2) {
        const layout::compose::TextEditingState word = layout::compose::caret_word_range(
            *view->layout->document, {true, tab.caret->story, tab.caret->anchor, tab.caret->head});
        tab.caret->anchor = word.anchor;
        tab.caret->head = word.caret;
    } else {
        ce::set_caret_at_point(editor, *view, event.modifiers.shift, p.x, p.y);
        editor.gesture = TextSelectGesture{};
    }
    editor.caret_shown = true;
    editor.reveal_caret = true;
    return true;
}

// A press in the text around the table being typed in puts the caret there, as a press does in text
// being typed in: the frame was taken instead, so the next letters chose tools and Backspace deleted it.
bool story_text_press(Editor& editor, const ce::HitView& view, layout::model::Id story, geometry::Point p) {
    const bool text_tools = editor.tool.kind == ToolKind::Selection || editor.tool.kind == ToolKind::Text;
    const auto frame = ce::text_frame_at_point(view, p.x, p.y);
    if (!text_tools || !frame || frame->story != story) return false;
    ce::set_caret_at_point(editor, view, false, p.x, p.y);
    if (!editor.current()->caret) return false;
    editor.gesture = TextSelectGesture{};
    editor.caret_shown = true;
    editor.reveal_caret = true;
    return true;
}

// A press in a table cell with the text tool, or with the selection tool by a double click or while
// working in that table: the cell is selected with the caret at the point, and a drag goes on over the
// other cells. Shift widens the selection to the pressed cell. A single click of the selection tool
// elsewhere still takes the frame.
bool cell_press(Editor& editor, const gui::MouseDownEvent& event, const ce::HitView& view, geometry::Point p,
                EditorContext& cx) {
    DocumentTab& tab = *editor.current();
    const bool text_tool = editor.tool.kind == ToolKind::Text;
    if (!text_tool && editor.tool.kind != ToolKind::Selection) return false;
    const auto hit = ce::table_cell_at_point(view, p.x, p.y);
    if (!hit) return false;
    const bool in_table = text::working_in_table(tab) && tab.cell_selection->story == hit->story &&
                          tab.cell_selection->block == hit->block;
    const bool in_story = tab.caret && tab.caret->story == hit->story;
    if (!text_tool && event.click_count < 2 && !in_table && !in_story) return false;
    const bool same_cell = tab.cell_selection && tab.cell_selection->row == hit->row &&
                           tab.cell_selection->column == hit->column;
    if (in_table && same_cell && text::typing_in_cell(tab) && event.click_count >= 2) {
        // As in body text: two clicks take the word, three its paragraph, and no drag goes on from them.
        tab.cell_selection->anchor.reset();
        tab.cell_selection->text = ce::cell_text_at_point(view, *hit, p.x, p.y);
        text::select_at_cell_caret(editor, event.click_count >= 3, cx);
        return true;
    }
    if (event.modifiers.shift && in_table && !same_cell) {
        tab.cell_selection->corner = CellPosition{hit->row, hit->column};
        tab.cell_selection->text.reset();
        tab.cell_selection->anchor.reset();
    } else if (event.modifiers.shift && same_cell && text::typing_in_cell(tab)) {
        // Shift in the cell being typed in selects its text from the caret to the point.
        CellSelection& cell = *tab.cell_selection;
        if (!cell.anchor) cell.anchor = cell.text;
        cell.text = ce::cell_text_at_point(view, *hit, p.x, p.y);
    } else {
        ce::end_text_editing(editor, cx);
        CellSelection cell = *hit;
        cell.text = ce::cell_text_at_point(view, *hit, p.x, p.y);
        tab.cell_selection = cell;
    }
    tab.current_page = hit_rect_at(view, p.x, p.y).value_or(layout::scene::PagePlacement{}).page_index;
    tab.history().merge_time.reset();
    editor.gesture = CellSelectGesture{hit->story, hit->block};
    editor.caret_shown = true;
    editor.reveal_caret = true;
    return true;
}

void tool_press(Editor& editor, const gui::MouseDownEvent& event, geometry::Point p, gui::Window& window,
                EditorContext& cx) {
    const ce::PressKeys keys{event.modifiers.shift, event.modifiers.alt, event.click_count};
    switch (editor.tool.kind) {
        case ToolKind::Selection:
        case ToolKind::DirectSelection:
            ce::canvas_press(editor, keys, window, cx, p.x, p.y);
            return;
        case ToolKind::Transform:
            ce::transform_tool_press(editor, transform_of(editor.tool), keys, window, cx, p.x, p.y);
            return;
        case ToolKind::Text: {
            std::optional<StepLayout> storage;
            const auto view = ce::editor_hit_view(editor, storage);
            if (view && ce::text_frame_at_point(*view, p.x, p.y)) {
                ce::set_caret_at_point(editor, *view, false, p.x, p.y);
                editor.gesture = TextSelectGesture{};
                return;
            }
            if (const auto shape = view ? ce::path_text_hit(*view, p.x, p.y) : std::nullopt) {
                place_text_on_path(editor, *shape, window, cx);
                return;
            }
            ce::begin_create_drag(editor, p.x, p.y);
            return;
        }
        case ToolKind::Frame:
        case ToolKind::Shape:
        case ToolKind::Table:
            ce::begin_create_drag(editor, p.x, p.y);
            return;
        case ToolKind::Pen:
            if (event.click_count <= 1)
                pointer::pen_click(editor, p.x, p.y, window, cx);
            else
                pointer::finish_pen_path(editor, false, window, cx);
            return;
        case ToolKind::Gradient:
            pointer::begin_gradient_drag(editor, cx, p.x, p.y);
            return;
        case ToolKind::Zoom: {
            const geometry::Point at = canvas::doc_to_screen(viewport_of(editor, cx.app()), p.x, p.y);
            pointer::zoom_canvas_step(editor, cx.app(), event.modifiers.alt ? -1 : 1, at);
            return;
        }
        case ToolKind::Eyedropper:
            ce::apply_look_click(editor, window, cx, p.x, p.y);
            return;
        default:
            return;
    }
}

}  // namespace

std::optional<layout::scene::PagePlacement> hit_rect_at(const ce::HitView& view, double x, double y) {
    if (!view.layout) return std::nullopt;
    return canvas::page_at_point(view.layout->placements, x, y);
}

void on_canvas_press(Editor& editor, const gui::MouseDownEvent& event, gui::Window& window,
                     EditorContext& cx) {
    window.focus(editor.canvas_focus);
    DocumentTab* tab = editor.current();
    if (!tab) return;
    if (editor.space_panning || editor.tool.kind == ToolKind::Hand) {
        editor.gesture_anchor = {1, {event.position.x, event.position.y}};
        cx.notify();
        return;
    }
    const geometry::Point v = view_point(editor, event.position, cx.app());
    const geometry::Point p = canvas::screen_to_doc(viewport_of(editor, cx.app()), v.x, v.y);
    if (shell::current_settings(cx.app()).rulers && !editor.preview_mode &&
        (v.x < kRulerBand || v.y < kRulerBand)) {
        const bool vertical = v.x < kRulerBand;
        editor.gesture = GuideGesture{vertical ? p.x : p.y, vertical};
        return;
    }
    std::optional<StepLayout> storage;
    const auto view = ce::editor_hit_view(editor, storage);
    if (const auto pending = std::exchange(editor.pending_thread, std::nullopt)) {
        ui::dismiss_toast_saying(texts::current_texts<texts::CanvasInputTexts>().canvas_input_continue_hint,
                                 cx.app());
        if (view) continue_thread(editor, *pending, *view, p.x, p.y, window, cx);
        return;
    }
    const bool thread_tools = editor.tool.kind == ToolKind::Selection ||
                              editor.tool.kind == ToolKind::DirectSelection ||
                              editor.tool.kind == ToolKind::Text;
    if (view && thread_tools) {
        if (const auto story = ce::story_port_at_point(*view, p.x, p.y)) {
            ce::end_text_editing(editor, cx);
            editor.pending_thread = *story;
            ui::show_toast(
                {std::string(texts::current_texts<texts::CanvasInputTexts>().canvas_input_continue_hint)},
                cx.app());
            cx.notify();
            return;
        }
    }
    const bool line_tools = editor.tool.kind == ToolKind::Selection || editor.tool.kind == ToolKind::Text;
    if (view && line_tools && !ce::handle_at_point(*view, p.x, p.y)) {
        if (const auto line = ce::canvas_hover_info(*view, p.x, p.y)) {
            ce::end_text_editing(editor, cx);
            ce::begin_canvas_drag(editor, *line, cx);
            cx.notify();
            return;
        }
    }
    if (view && cell_press(editor, event, *view, p, cx)) {
        cx.notify();
        return;
    }
    // A press outside the cells ends the work in the table; the cell stays the table section's.
    if (text::working_in_table(*tab)) {
        tab->cell_selection->text.reset();
        tab->cell_selection->anchor.reset();
        tab->cell_selection->corner.reset();
        if (view && story_text_press(editor, *view, tab->cell_selection->story, p)) {
            cx.notify();
            return;
        }
    }
    if (tab->caret && text_press(editor, event, p, cx)) {
        cx.notify();
        return;
    }
    tool_press(editor, event, p, window, cx);
    cx.notify();
}

void on_canvas_middle_press(Editor& editor, const gui::MouseDownEvent& event, gui::Window&,
                            EditorContext& cx) {
    editor.gesture_anchor = {1, {event.position.x, event.position.y}};
    cx.notify();
}

void on_canvas_scroll(Editor& editor, const gui::ScrollWheelEvent& event, gui::Window&, EditorContext& cx) {
    const gui::Point delta = event.pixel_delta(kWheelLine);
    const gui::Modifiers& m = event.modifiers;
    if (m.control || m.alt || m.platform) {
        pointer::zoom_canvas_by_delta(editor, cx.app(), delta.y,
                                      view_point(editor, event.position, cx.app()));
    } else {
        // A wheel's amount moves the content down and right; a pan moves it up and left.
        pointer::pan_canvas(editor, cx.app(), -delta.x, -delta.y);
    }
    if (follow_view_page(editor, cx.app())) cx.notify();
}

void on_canvas_pinch(Editor& editor, const gui::PinchEvent& event, gui::Window&, EditorContext& cx) {
    pointer::zoom_canvas_by_factor(editor, cx.app(), 1.0 + event.delta,
                                   view_point(editor, event.position, cx.app()));
    follow_view_page(editor, cx.app());
    cx.notify();
}

}  // namespace quirel_app::editor::handlers
