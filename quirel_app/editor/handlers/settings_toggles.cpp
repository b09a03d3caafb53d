#include "quirel_app/editor/setters/settings_toggles.hpp"

#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"

namespace quirel_app::editor {

namespace {

using shell::Preferences;

template <bool Preferences::*Flag>
void toggle_setting(EditorContext& cx) {
    setters::update_settings(cx, &setters::toggle_flag<Flag>);
}

}  // namespace

void on_toggle_rulers(Editor&, const quirel::ToggleRulers&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::rulers>(cx);
}
void on_toggle_guides(Editor&, const quirel::ToggleGuides&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::guides>(cx);
}
void on_toggle_frame_edges(Editor&, const quirel::ToggleFrameEdges&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::frame_edges>(cx);
}
void on_toggle_baseline_grid(Editor&, const quirel::ToggleBaselineGrid&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::baseline_grid>(cx);
}
void on_toggle_hidden_chars(Editor& editor, const quirel::ToggleHiddenChars&, gui::Window&,
                            EditorContext& cx) {
    toggle_setting<&Preferences::hidden_chars>(cx);
    // The menus show the switch's state.
    if (editor.services && editor.services->build_app_menus) editor.services->build_app_menus(cx.app());
}
void on_toggle_snap(Editor&, const quirel::ToggleSnap&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::snap>(cx);
}
void on_toggle_threads(Editor&, const quirel::ToggleThreads&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::threads>(cx);
}
void on_toggle_spelling(Editor&, const quirel::ToggleSpelling&, gui::Window&, EditorContext& cx) {
    toggle_setting<&Preferences::spelling>(cx);
}

}  // namespace quirel_app::editor
