#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/focus.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "shell/app_host.hpp"
#include "shell/settings/settings_page.hpp"

namespace shell::settings {

// Below this width the sidebar shows icons only.
inline constexpr float narrow_below = 640;

// The settings window's view: a sidebar of pages and the current page. Everything it shows is read
// anew at each render.
struct Settings {
    SettingsPage page;
    std::vector<AppSettingsPage> host_pages;  // taken from the host once, when the window opens
    std::vector<gui::Subscription> subscriptions;
    gui::FocusHandle focus_handle;

    gui::AnyElement render(gui::Window& window, gui::Context<Settings>& cx);
};

gui::AnyElement render_settings(Settings& view, gui::Window& window, gui::Context<Settings>& cx);

// The pages the sidebar lists now, in their order.
std::vector<SettingsPage> listed_settings_pages(const Settings& view, gui::App& app);

// One sidebar item; a click shows its page.
gui::AnyElement settings_nav_item(const SettingsPage& page, const Settings& view, bool narrow,
                                  gui::Context<Settings>& cx);

// The scrolling page area: the title and the blocks of the page's builder.
gui::AnyElement settings_page_body(const Settings& view, bool narrow, gui::Window& window, gui::App& app);

}  // namespace shell::settings
