#include "quirel_app/editor/window/editor_root.hpp"

#include <memory>
#include <utility>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/text.hpp"
#include "gui/view.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/listeners/root_listeners.hpp"
#include "quirel_app/editor/window/kept_panel.hpp"
#include "quirel_app/editor/window/layout.hpp"
#include "quirel_app/editor/window/opening_files.hpp"
#include "quirel_app/editor/window/title_bar_items.hpp"
#include "quirel_app/editor/window/workspace.hpp"
#include "shell/app_info.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/learn/learn_panel.hpp"
#include "ui/chrome/menu_strip.hpp"
#include "ui/chrome/title_bar.hpp"
#include "ui/decoration.hpp"
#include "ui/palette.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {

gui::AnyElement Editor::render(gui::Window& window, EditorContext& cx) {
    return editor_root_render(*this, window, cx);
}

namespace {

// The start screen, or a blank area until one is given to the editor.
gui::AnyElement start_screen_area(const Editor& editor) {
    if (!editor.start_screen) return gui::div().size_full().into_element();
    return gui::AnyView(editor.start_screen).into_element();
}

// In place of the start screen while files are read: their names beside a loading mark, so the window
// shows what it waits for.
gui::AnyElement opening_area(const window::OpeningFiles& opening, gui::App& app) {
    auto column = gui::div()
                      .id("opening-files")
                      .flex()
                      .flex_col()
                      .size_full()
                      .items_center()
                      .justify_center()
                      .gap(gui::px(8));
    for (const std::string& name : opening.names)
        std::move(column).child(gui::div()
                                    .flex()
                                    .flex_row()
                                    .gap(gui::px(8))
                                    .items_center()
                                    .text_size(gui::px(14))
                                    .child(gui::svg()
                                               .path("icons/loader-circle.svg")
                                               .size(gui::px(16))
                                               .text_color(gui_kit::theme_color(app, "muted.foreground")))
                                    .child(gui::text(name)));
    return std::move(column).into_element();
}

gui::AnyElement help_panel(const Editor& editor, gui::App& app) {
    const ui::UiPalette& palette = ui::ui_palette(app);
    auto panel = gui::div()
                     .id("help-panel")
                     .flex()
                     .flex_col()
                     .w(gui::px(window::help_panel_width))
                     .h(gui::percent(100))
                     .flex_none()
                     .p(gui::px(16))
                     .bg(palette.panel)
                     .border_widths({0, 0, 0, 1})
                     .border_color(palette.border);
    if (editor.learn_panel) std::move(panel).child(gui::AnyView(editor.learn_panel).into_element());
    return std::move(panel).into_element();
}

// Outside files dropped anywhere on the window go to the canvas's drop handling.
gui::AnyElement drop_listener(gui::WeakEntity<Editor> handle) {
    return ui::paint_hook([handle = std::move(handle)](gui::Window& window, gui::App&) {
        window.on_file_drop(listeners::dropped_files_listener(handle, handlers::on_canvas_drop));
    });
}

}  // namespace

gui::AnyElement editor_root_render(Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    const DocumentTab* tab = editor.current();
    window.set_title(tab ? tab->session.display_name : std::string(shell::app().display_name));
    // Focus left on the root, as when the control that had it went away, belongs to the canvas while
    // a document is open: its tool keys work again without a click.
    if (editor.focus_canvas_pending || (tab && editor.root_focus.is_focused(window))) {
        editor.focus_canvas_pending = false;
        window.focus(editor.canvas_focus);
    }
    const bool opening =
        !tab && app.has_global<window::OpeningFiles>() && !app.global<window::OpeningFiles>().names.empty();
    gui::AnyElement main = tab       ? window::workspace_render(editor, window, cx)
                           : opening ? opening_area(app.global<window::OpeningFiles>(), app)
                                     : start_screen_area(editor);

    const gui::WeakEntity<Editor> handle = listener_handle(cx);
    gui::AnyElement bar = window::kept_panel("title-panel", window::title_shown(editor, window, app), handle,
                                             window::title_bar);

    auto body = window::fill_row().child(window::fill_column().child(std::move(main)));
    if (editor.help_shown) std::move(body).child(help_panel(editor, app));

    auto root = gui::div()
                    .flex()
                    .flex_col()
                    .size_full()
                    .relative()
                    .bg(gui_kit::theme_color(app, "background"))
                    .text_color(gui_kit::theme_color(app, "foreground"))
                    .key_context("QuirelEditor")
                    .track_focus(editor.root_focus)
                    .child(std::move(bar))
                    .child(std::move(body))
                    .child(drop_listener(handle));
    if (editor.tour) std::move(root).child(gui::AnyView(editor.tour).into_element());
    // Where the kit root draws the toasts above the dialogs, drawing them here too would show two.
    if (!app.has_global<gui_kit::ToastLayer>())
        if (auto toasts = ui::toast_overlay(window, app)) std::move(root).child(std::move(*toasts));
    root = listeners::app_action_listeners(std::move(root), handle);
    root = listeners::escape_to_canvas(std::move(root), handle);
    root = apply_field_typing_before_quit(std::move(root), handle);
    return register_editor_actions(std::move(root), cx).into_element();
}

}  // namespace quirel_app::editor
