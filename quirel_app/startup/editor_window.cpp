#include "quirel_app/startup/editor_window.hpp"

#include "quirel_app/document/services/open_services.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/saving/closing.hpp"
#include "quirel_app/editor/saving/quitting.hpp"
#include "quirel_app/editor/saving/restore_journal.hpp"
#include "quirel_app/editor/tasks/layout_slices.hpp"
#include "quirel_app/editor/window/window_services.hpp"
#include "shell/about_dialog.hpp"
#include "shell/ai/session.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/learn/learn_panel.hpp"
#include "shell/reduce_motion.hpp"
#include "shell/settings_store.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::startup {
namespace {

using editor::Editor;
using editor::EditorContext;

// Runs `f` on the editor in its window; nothing once either is gone.
template <typename F>
void in_editor_window(const gui::WeakEntity<Editor>& weak, gui::WindowId window, gui::App& app, F&& f) {
    (void)app.update_window(window, [&](gui::Window& w, gui::App& a) {
        (void)editor::update_editor(weak, w, a,
                                    [&](Editor& e, gui::Window& in, EditorContext& cx) { f(e, in, cx); });
    });
}

void rebuild_menus(Editor& editor, gui::App& app) {
    if (editor.services && editor.services->build_app_menus) editor.services->build_app_menus(app);
}

}  // namespace

gui::Entity<Editor> new_editor(gui::Window& window, gui::App& app, EditorWindowOptions options) {
    auto editor = editor::new_editor(app, window.id(),
                                     {std::move(options.recent_files), shell::current_settings(app),
                                      std::move(options.services), options.pool});
    const auto weak = editor.downgrade();
    const gui::WindowId id = window.id();
    std::vector<gui::Subscription> kept;
    kept.push_back(app.observe_entity(editor.read(app).canvas.id(), [weak](gui::App& a) {
        auto strong = weak.upgrade();
        if (!strong) return false;
        a.notify(strong->id());
        return true;
    }));
    kept.push_back(app.observe_global<shell::SettingsGlobal>([weak, id](gui::App& a) {
        in_editor_window(weak, id, a, [](Editor& e, gui::Window& w, EditorContext& cx) {
            rebuild_menus(e, cx.app());
            editor::canvas_refresh(e, w, cx);
        });
    }));
    kept.push_back(window.observe_appearance([weak](gui::Window& w, gui::App& a) {
        if (!weak.upgrade()) return false;
        ui::follow_system_appearance(w.dark_appearance(), a);
        (void)editor::update_editor(weak, w, a, [](Editor& e, gui::Window& in, EditorContext& cx) {
            editor::canvas_refresh(e, in, cx);
        });
        return true;
    }));
    if (auto session = shell::ai::find_session(app)) {
        kept.push_back(app.observe_entity(session->id(), [weak](gui::App& a) {
            auto strong = weak.upgrade();
            if (!strong) return false;
            strong->update(a, [&](Editor& e, EditorContext& cx) {
                rebuild_menus(e, a);
                cx.notify();
            });
            return true;
        }));
    }
    // The close check, the quit guard's list of editors, and the tick.
    editor::install_editor_callbacks(app, window, weak);

    auto desktop = options.desktop_reduces_motion ? options.desktop_reduces_motion
                                                  : std::function<bool()>(shell::desktop_reduces_motion);
    auto screen = shell::home::view::new_start_screen(window, app, std::move(options.home_services), desktop);
    editor.update(app, [&](Editor& e, EditorContext&) {
        e.start_screen = screen;
        e.start_screen_focus = screen.read(app).focus_handle;
        e.polygon_star = shell::current_settings(app).star;
        e.learn_panel = app.new_entity<shell::learn::LearnPanel>(
            [](gui::Context<shell::learn::LearnPanel>& cx) { return shell::learn::LearnPanel(cx); });
        for (auto& subscription : kept) e.subscriptions.push_back(std::move(subscription));
    });
    window.focus(editor.read(app).start_screen_focus);
    return editor;
}

std::shared_ptr<const editor::EditorServices> app_editor_services() {
    auto services = std::make_shared<editor::EditorServices>();
    editor::canvas_edit::fill_canvas_services(*services);
    document::install_open_services(*services);
    editor::commands::install_place_services(*services);
    editor::install_restore_services(*services);
    editor::tasks::install_layout_slices(*services);
    services->close_prompt_task = editor::close_prompt_slot();
    services->show_about = shell::show_about_dialog;
    editor::window::fill_window_services(*services);
    return services;
}

}  // namespace quirel_app::startup
