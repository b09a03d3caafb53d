#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/focus.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "shell/home/home_services.hpp"
#include "shell/home/recent_status.hpp"
#include "shell/learn/learn_panel.hpp"
#include "shell/reduce_motion.hpp"
#include "shell/scroll_reset.hpp"
#include "ui/components/tour.hpp"

namespace shell::home::view {

enum class StartPage : std::uint8_t { Home = 0, Templates = 1, Samples = 2, Learn = 3 };

using shell::ScrollReset;

// What a window shows while it holds no document. It owns no document data: every render reads
// the host's lists afresh; it keeps only view state and the caches of recent files and samples.
struct StartScreen {
    StartScreen(gui::Entity<gui_kit::InputState> search_input, gui::Entity<ui::components::tour::Tour> tour,
                HomeServices services, gui::App& app);

    gui::FocusHandle focus_handle;
    gui::Entity<gui_kit::InputState> search_input;
    std::string search_placeholder;  // chosen once, in the language of that moment
    StartPage page = StartPage::Home;
    bool show_all_tasks = false;
    bool show_all_recent = false;
    bool welcome_advanced = false;
    PathMap<ThumbnailEntry> thumbnails;
    PathMap<StatusEntry> recent_statuses;
    std::optional<gui::Instant> last_recheck;
    std::unordered_map<std::string, std::shared_ptr<const gui::Image>> sample_pictures;
    std::optional<std::string> mirrored_guide;
    gui::Entity<learn::LearnPanel> learn_panel;  // embedded on the Learn page
    gui::Entity<ui::components::tour::Tour> tour;
    ScrollReset content_scroll = std::make_shared<bool>(false);
    std::shared_ptr<float> measured_width = std::make_shared<float>(1200.0f);
    std::vector<gui::Subscription> subscriptions;
    HomeServices services;

    gui::AnyElement render(gui::Window& window, gui::Context<StartScreen>& cx);
};

gui::AnyElement render_start_screen(StartScreen& screen, gui::Window& window, gui::Context<StartScreen>& cx);

// Redraws the screen as its search text changes, the settings are replaced and its learn panel
// changes (a guide opened scrolls it back to the top); with a window, recomputes the reduce-motion
// flag as that window turns active or inactive. The screen keeps the registrations.
void register_start_screen_observers(const gui::Entity<StartScreen>& screen, gui::App& app,
                                     gui::Window* window = nullptr,
                                     std::function<bool()> desktop = desktop_reduces_motion);

// Recomputes the reduce-motion flag each time the screen's window turns active or inactive, while
// the screen lives.
void watch_window_activation(const gui::Entity<StartScreen>& screen, gui::Window& window, gui::App& app,
                             std::function<bool()> desktop = desktop_reduces_motion);

// The start screen of an editor window: its search field, tour and learn panel, its four
// subscriptions, and the reduce-motion flag read once.
gui::Entity<StartScreen> new_start_screen(gui::Window& window, gui::App& app, HomeServices services,
                                          std::function<bool()> desktop = desktop_reduces_motion);

// "Search tasks, templates and files", or without presets and templates "Search tasks and files".
std::string choose_search_placeholder(gui::App& app);

// The search field's text holds more than white space.
bool search_active(const StartScreen& screen, gui::App& app);

}  // namespace shell::home::view
