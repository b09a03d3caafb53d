#include "quirel_app/editor/listeners/root_listeners.hpp"

#include <string>
#include <utility>

#include "gui_kit/actions.hpp"
#include "gui_kit/menu.hpp"
#include "platform/open_external.hpp"
#include "platform/product_constants.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"

namespace quirel_app::editor::listeners {

namespace {

std::string support_mail_link() {
    return "mailto:" + std::string(platform::support_address);
}

}  // namespace

gui::Div app_action_listeners(gui::Div root, gui::WeakEntity<Editor> editor) {
    return std::move(root)
        .on_action<shell::ZoomWindow>([](const shell::ZoomWindow&, gui::Window& w, gui::App&) { w.zoom(); })
        .on_action<shell::Minimize>([](const shell::Minimize&, gui::Window& w, gui::App&) { w.minimize(); })
        .on_action<shell::SetAppearance>([](const shell::SetAppearance& action, gui::Window&, gui::App& app) {
            shell::pick_appearance(action.appearance, app);
        })
        .on_action<shell::ContactSupport>([](const shell::ContactSupport&, gui::Window&, gui::App&) {
            // Without a mail program nothing opens, and there is nothing to tell.
            (void)platform::open_external(support_mail_link());
        })
        .on_action<shell::About>(
            [editor = std::move(editor)](const shell::About&, gui::Window& window, gui::App& app) {
                (void)update_editor(editor, window, app, [](Editor& e, gui::Window& w, EditorContext& cx) {
                    if (e.services && e.services->show_about) e.services->show_about(w, cx.app());
                });
            });
}

gui::FileDropListener dropped_files_listener(gui::WeakEntity<Editor> editor, FilesDroppedHandler handler) {
    return editor_element_listener<gui::FileDropEvent>(
        std::move(editor),
        [handler = std::move(handler)](Editor& e, const gui::FileDropEvent& event, gui::Window& w,
                                       EditorContext& cx) { handler(e, event.paths, w, cx); });
}

gui::Div escape_to_canvas(gui::Div root, gui::WeakEntity<Editor> editor) {
    return std::move(root).on_key_down(
        [editor = std::move(editor)](const gui::KeyDownEvent& event, gui::Window& window, gui::App& app) {
            if (event.key != "escape" || event.modifiers.any()) return;
            const auto strong = editor.upgrade();
            if (!strong) return;
            const Editor& e = strong->read(app);
            if (!e.current() || e.canvas_focus.contains_focused(window)) return;
            const gui::FocusHandle canvas = e.canvas_focus;
            // Before the focus moves: a field applies its text as it is left.
            (void)window.dispatch_action(gui_kit::Revert{}, app);
            window.focus(canvas);
            window.stop_propagation();
        });
}

gui::Div context_menu_listener(gui::Div view) {
    return std::move(view).on_action<gui_kit::ShowContextMenu>(
        [](const gui_kit::ShowContextMenu&, gui::Window& window, gui::App& app) {
            if (!gui_kit::open_focused_context_menu(window, app)) window.propagate_action();
        });
}

}  // namespace quirel_app::editor::listeners
