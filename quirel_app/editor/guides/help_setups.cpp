#include "quirel_app/editor/guides/help_setups.hpp"

#include "quirel_app/editor/canvas/caret.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor {
namespace {

constexpr std::uint8_t select_kind = 0;
constexpr std::uint8_t text_kind = 3;
constexpr std::uint8_t frame_kind = 4;
constexpr std::uint8_t styles_tab = 1;
constexpr std::uint8_t pages_tab = 2;

void choose_tool(Editor& editor, std::uint8_t kind, EditorContext& cx) {
    editor.pending_thread.reset();
    editor.pen_path.reset();
    editor.tool.kind = kind;
    editor.tool_chosen = true;
    cx.notify();
}

void show_tab(Editor& editor, std::uint8_t tab, EditorContext& cx) {
    editor.panels_shown = true;
    editor.inspector_tab = tab;
    cx.notify();
}

}  // namespace

void help_select_tool(Editor& editor, gui::Window&, EditorContext& cx) {
    choose_tool(editor, select_kind, cx);
}

void help_text_tool(Editor& editor, gui::Window&, EditorContext& cx) {
    choose_tool(editor, text_kind, cx);
}

void help_frame_tool(Editor& editor, gui::Window&, EditorContext& cx) {
    editor.marked_range.reset();
    canvas_edit::end_text_editing(editor, cx);
    choose_tool(editor, frame_kind, cx);
}

void help_styles_tab(Editor& editor, gui::Window&, EditorContext& cx) {
    show_tab(editor, styles_tab, cx);
}

void help_pages_tab(Editor& editor, gui::Window&, EditorContext& cx) {
    show_tab(editor, pages_tab, cx);
}

void help_text_flow_lines(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (!shell::current_settings(cx.app()).threads)
        shell::change_preference(cx.app(), [](shell::Preferences& p) { p.threads = true; });
    help_select_tool(editor, window, cx);
}

}  // namespace quirel_app::editor
