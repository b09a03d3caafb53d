#include "shell/settings/settings_window.hpp"

#include "gui_kit/root.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_host.hpp"
#include "shell/settings_store.hpp"
#include "shell/update/updates.hpp"
#include "shell/view_operations.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/appearance.hpp"

namespace shell {
namespace {

using settings::Settings;

void redraw(Settings&, gui::Context<Settings>& cx) {
    cx.notify();
}

template <typename Target>
void redraw_on_change(const gui::Entity<Target>& target, const gui::WeakEntity<Settings>& view, gui::App& app,
                      std::vector<gui::Subscription>& subscriptions) {
    subscriptions.push_back(observe_for_view<Settings, Target>(
        target, view, app,
        [](Settings& s, gui::Entity<Target>, gui::Context<Settings>& cx) { redraw(s, cx); }));
}

Settings new_settings_view(gui::Window& window, gui::Context<Settings>& cx) {
    gui::App& app = cx.app();
    const auto weak = cx.weak_entity();
    Settings view;
    view.subscriptions.push_back(
        app.observe_global<SettingsGlobal>([weak](gui::App& app) { update_view(weak, app, redraw); }));
    view.subscriptions.push_back(window.observe_appearance([weak](gui::Window& window, gui::App& app) {
        if (!weak.upgrade()) return false;
        ui::follow_system_appearance(window.dark_appearance(), app);
        return true;
    }));
    if (app.has_global<update::UpdatesGlobal>())
        redraw_on_change(app.global<update::UpdatesGlobal>().entity, weak, app, view.subscriptions);
    if (auto session = ai::find_session(app)) redraw_on_change(*session, weak, app, view.subscriptions);
    view.focus_handle = app.new_focus_handle();
    view.host_pages = app_host(app)->extra_settings_pages();
    return view;
}

}  // namespace

void open_settings_window(gui::App& app) {
    if (app.has_global<SettingsWindow>()) {
        // A closed window leaves its record behind; a new one replaces it.
        if (gui::Window* window = app.window(app.global<SettingsWindow>().window)) {
            window->activate();
            return;
        }
    }
    gui::WindowOptions options;
    options.size = {760, 540};
    options.minimum_size = gui::Size{480, 400};
    options.title = std::string(texts::current_texts<texts::ShellCatalogue>().settings_title);
    gui::WeakEntity<Settings> view;
    const auto opened =
        gui_kit::open_platform_window(app, std::move(options), [&](gui::Window& window, gui::App& app) {
            auto entity = app.new_entity<Settings>(
                [&](gui::Context<Settings>& cx) { return new_settings_view(window, cx); });
            window.focus(entity.read(app).focus_handle);
            view = entity.downgrade();
            return gui::AnyView(entity);
        });
    if (!opened) return;
    app.set_global(SettingsWindow{*opened, std::move(view)});
}

void open_settings_page(gui::App& app, const settings::SettingsPage& page) {
    open_settings_window(app);
    if (!app.has_global<SettingsWindow>()) return;
    update_view(app.global<SettingsWindow>().view, app, [&](Settings& view, gui::Context<Settings>& cx) {
        view.page = page;
        cx.notify();
    });
}

}  // namespace shell
