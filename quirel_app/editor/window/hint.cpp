#include "quirel_app/editor/window/hint.hpp"

#include <algorithm>

#include "quirel_app/editor/editor.hpp"
#include "texts/areas/window.hpp"

namespace quirel_app::editor::window {

std::string_view hint_text(const HintState& s) {
    const auto& t = texts::current_texts<texts::WindowTexts>();
    if (s.continue_pending) return t.win_hint_continue;
    if (s.caret) return t.win_hint_caret;
    if (s.editing_template) return t.win_hint_template;
    if (s.overset_selected) return t.win_hint_overset;
    switch (s.tool.kind) {
        case ToolKind::Selection:
            return s.selected ? t.win_hint_select_some : t.win_hint_select_none;
        case ToolKind::DirectSelection:
            return t.win_hint_direct;
        case ToolKind::Transform:
            if (!s.selected) return t.win_hint_transform_none;
            switch (transform_of(s.tool)) {
                case TransformMode::Turn:
                    return t.win_hint_turn;
                case TransformMode::Scale:
                    return t.win_hint_resize;
                default:
                    return t.win_hint_slant;
            }
        case ToolKind::Text:
            return t.win_hint_text;
        case ToolKind::Frame:
            return t.win_hint_frame;
        case ToolKind::Shape:
            return is_shape(s.tool, ShapeTool::Line) ? t.win_hint_line : t.win_hint_shape;
        case ToolKind::Table:
            return t.win_hint_table;
        case ToolKind::Eyedropper:
            return t.win_hint_eyedropper;
        case ToolKind::Pen:
            return s.pen_drawing ? t.win_hint_pen_drawing : t.win_hint_pen_start;
        case ToolKind::Gradient:
            return t.win_hint_gradient;
        case ToolKind::Hand:
            return t.win_hint_hand;
        default:
            return t.win_hint_zoom;
    }
}

namespace {

bool overset_selected(const DocumentTab& tab, const std::vector<layout::model::Id>& selection) {
    if (selection.empty() || !tab.layout_cache || !tab.layout_cache->composition) return false;
    for (const auto& story : *tab.layout_cache->composition) {
        if (!story.overset) continue;
        for (const auto& frame : story.frames)
            if (std::find(selection.begin(), selection.end(), frame.item_id) != selection.end()) return true;
    }
    return false;
}

}  // namespace

HintState hint_state(const Editor& editor) {
    HintState state;
    state.continue_pending = editor.pending_thread.has_value();
    state.tool = editor.tool;
    state.pen_drawing = editor.pen_path.has_value() && !editor.pen_path->points.empty();
    const DocumentTab* tab = editor.current();
    if (!tab) return state;
    const std::vector<layout::model::Id> selection = selection_ids(editor);
    state.caret = tab->caret.has_value();
    state.editing_template = tab->history().edited_template.has_value();
    state.overset_selected = overset_selected(*tab, selection);
    state.selected = !selection.empty();
    return state;
}

}  // namespace quirel_app::editor::window
