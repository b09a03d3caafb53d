#pragma once

#include <memory>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "gui/subscription.hpp"
#include "platform/desktop_settings_watch.hpp"

namespace ui {

// The desktop turned dark or light: every window takes the appearance, the desktop's word is
// kept for later choices, and the theme follows when the user's choice says so.
void receive_desktop_appearance(bool dark, gui::App& app);

// Hands each value the channel receives to receive_desktop_appearance on the main thread.
gui::Subscription receive_desktop_appearance_changes(gui::App& app, base::mpsc::Receiver<bool> changes);

// The portal's changes reaching the App; keep it for the run.
struct DesktopAppearanceWatch {
    gui::Subscription subscription;
    std::unique_ptr<platform::DesktopSettingsWatch> watch;
};

// Starts from the settings read at start and follows the portal's SettingChanged signal.
DesktopAppearanceWatch watch_desktop_appearance(gui::App& app, bool dark_at_start);

}  // namespace ui
