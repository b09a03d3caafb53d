#include "quirel_app/editor/setters/help_topics.hpp"

#include <cstdint>

#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/setters/settings_toggles.hpp"

namespace quirel_app::editor::setters {

namespace {

constexpr std::uint8_t styles_tab = 1;
constexpr std::uint8_t pages_tab = 2;

void choose_tool(Editor& editor, ToolKind kind, EditorContext& cx) {
    editor.pending_thread.reset();
    editor.pen_path.reset();
    editor.tool = Tool{kind};
    editor.tool_chosen = true;
    cx.notify();
}

void show_tab(Editor& editor, std::uint8_t tab, EditorContext& cx) {
    editor.panels_shown = true;
    editor.inspector_tab = tab;
    cx.notify();
}

}  // namespace

void help_text_tool(Editor& editor, EditorContext& cx) {
    choose_tool(editor, ToolKind::Text, cx);
}

void help_selection_tool(Editor& editor, EditorContext& cx) {
    choose_tool(editor, ToolKind::Selection, cx);
}

void help_threads(Editor& editor, EditorContext& cx) {
    if (!shell::current_settings(cx.app()).threads) update_settings(cx, &show_threads);
    choose_tool(editor, ToolKind::Selection, cx);
}

void help_styles_tab(Editor& editor, EditorContext& cx) {
    show_tab(editor, styles_tab, cx);
}

void help_pages_tab(Editor& editor, EditorContext& cx) {
    show_tab(editor, pages_tab, cx);
}

void help_frame_tool(Editor& editor, EditorContext& cx) {
    editor.marked_range.reset();
    canvas_edit::end_text_editing(editor, cx);
    choose_tool(editor, ToolKind::Frame, cx);
}

}  // namespace quirel_app::editor::setters
