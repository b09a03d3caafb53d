#include "quirel_app/editor/listeners/observers.hpp"

#include <utility>

#include "ui/appearance.hpp"

namespace quirel_app::editor::listeners {

namespace {

// Runs `f` on the editor inside its window; false when the editor is gone.
template <typename F>
bool in_editor_window(const gui::WeakEntity<Editor>& handle, gui::App& app, F&& f) {
    auto editor = handle.upgrade();
    if (!editor) return false;
    const gui::WindowId window = editor->read(app).window;
    // A window closing before its editor is released: keep watching, nothing to do yet.
    (void)app.update_window(window, [&](gui::Window& w, gui::App& a) {
        editor->update(a, [&](Editor& e, EditorContext& cx) { f(e, w, cx); });
    });
    return true;
}

void rebuild_menus(Editor& editor, gui::App& app) {
    if (editor.services && editor.services->build_app_menus) editor.services->build_app_menus(app);
}

}  // namespace

Observer menus_observer(gui::WeakEntity<Editor> editor) {
    return [editor = std::move(editor)](gui::App& app) {
        return in_editor_window(editor, app, [](Editor& e, gui::Window& w, EditorContext& cx) {
            rebuild_menus(e, cx.app());
            canvas_refresh(e, w, cx);
        });
    };
}

std::function<bool(gui::Window&, gui::App&)> appearance_observer(gui::WeakEntity<Editor> editor) {
    return [editor = std::move(editor)](gui::Window& window, gui::App& app) {
        return in_editor_window(editor, app, [&window](Editor& e, gui::Window& w, EditorContext& cx) {
            ui::follow_system_appearance(window.dark_appearance(), cx.app());
            canvas_refresh(e, w, cx);
        });
    };
}

Observer editor_observer(gui::WeakEntity<Editor> editor, bool menus) {
    return [editor = std::move(editor), menus](gui::App& app) {
        return in_editor_window(editor, app, [menus](Editor& e, gui::Window&, EditorContext& cx) {
            if (menus) rebuild_menus(e, cx.app());
            cx.notify();
        });
    };
}

}  // namespace quirel_app::editor::listeners
