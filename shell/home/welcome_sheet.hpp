#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/events.hpp"
#include "gui/window.hpp"
#include "shell/app_content.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/preferences.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/components/tour.hpp"
#include "ui/palette.hpp"

namespace shell::home::view {

// A start-screen operation the sheet's controls call with a fixed flag.
using WelcomeHandler = std::shared_ptr<const std::function<void(bool, gui::Window&, gui::App&)>>;

// What the start screen hands the sheet at each render.
struct WelcomeInputs {
    std::string app_name;
    std::string craft_name;
    gui::Rgba accent;
    std::string_view product_icon;
    bool advanced = false;  // "pro" is the current choice
    WelcomeHandler choose_mode;
    WelcomeHandler finish;  // true for Start, false for Skip
};

// One answer to "How do you want to start?".
struct WelcomeChoice {
    std::string id;
    std::string title;
    std::string body;
    std::string_view icon;
    bool selected = false;
    std::function<void(gui::Window&, gui::App&)> on_choose;
};

gui::AnyElement welcome_choice_card(const WelcomeChoice& choice, const ui::UiPalette& palette,
                                    gui::Window& window, gui::App& app);

// The overlay with the sheet, built from the settings of the moment.
gui::AnyElement welcome_sheet(const WelcomeInputs& inputs, const ShellSettings& settings, gui::Window& window,
                              gui::App& app);

// Until the user has answered the sheet once, when the application offers it.
bool welcome_due(const AppContent& content, gui::App& app);

// The sheet over the screen while it is due; nothing otherwise.
gui::AnyElement welcome_overlay(StartScreen& screen, gui::Window& window, gui::Context<StartScreen>& cx);

// "Skip" with the Escape key beside it.
ui::components::tooltip::TipTexts skip_tooltip();

// A segment of the appearance chooser: 0 system, 1 light, anything higher dark.
void pick_welcome_appearance(std::size_t index, gui::App& app);

// Escape, whatever modifiers are held.
bool welcome_escape_key(const gui::KeyDownEvent& event);

// The four coach marks of the start screen, in the current language.
std::vector<ui::components::tour::TourStep> start_screen_tour_steps();

void choose_welcome_mode(StartScreen& screen, bool advanced, gui::Context<StartScreen>& cx);

// Records that the user was welcomed; accepting also takes over the mode, and a newcomer gets
// Home with an empty search and the tour.
void finish_welcome(StartScreen& screen, bool accept, gui::Window& window, gui::Context<StartScreen>& cx);

}  // namespace shell::home::view
