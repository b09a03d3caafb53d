#include "ui/desktop_appearance.hpp"

#include "gui/window.hpp"
#include "ui/appearance.hpp"

namespace ui {

void receive_desktop_appearance(bool dark, gui::App& app) {
    app.set_global(DesktopAppearance{dark});
    for (const gui::WindowId id : app.windows()) {
        if (gui::Window* window = app.window(id)) window->set_dark_appearance(dark);
    }
    follow_system_appearance(dark, app);
}

gui::Subscription receive_desktop_appearance_changes(gui::App& app, base::mpsc::Receiver<bool> changes) {
    return app.receive<bool>(std::move(changes),
                             [](gui::App& app, bool dark) { receive_desktop_appearance(dark, app); });
}

DesktopAppearanceWatch watch_desktop_appearance(gui::App& app, bool dark_at_start) {
    app.set_global(DesktopAppearance{dark_at_start});
    auto [sender, receiver] = base::mpsc::unbounded<bool>();
    DesktopAppearanceWatch watch;
    watch.subscription = receive_desktop_appearance_changes(app, std::move(receiver));
    watch.watch = platform::DesktopSettingsWatch::start(
        [sender = std::move(sender)](bool dark) mutable { (void)sender.send(dark); });
    return watch;
}

}  // namespace ui
