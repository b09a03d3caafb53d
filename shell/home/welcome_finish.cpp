#include "shell/home/start_actions.hpp"
#include "shell/home/welcome_sheet.hpp"
#include "shell/settings_store.hpp"
#include "texts/home_catalogue.hpp"

namespace shell::home::view {

std::vector<ui::components::tour::TourStep> start_screen_tour_steps() {
    const auto& texts = texts::HomeCatalogue::current();
    return {
        {"start-tasks", std::string(texts.tasks_title), std::string(texts.tour_tasks_body)},
        {"start-new", std::string(texts.tour_new_title), std::string(texts.tour_new_body)},
        {"start-recent", std::string(texts.tour_recent_title), std::string(texts.tour_recent_body)},
        {"start-search", std::string(texts.tour_search_title), std::string(texts.tour_search_body)},
    };
}

void choose_welcome_mode(StartScreen& screen, bool advanced, gui::Context<StartScreen>& cx) {
    screen.welcome_advanced = advanced;
    cx.notify();
}

void finish_welcome(StartScreen& screen, bool accept, gui::Window& window, gui::Context<StartScreen>& cx) {
    const bool advanced = screen.welcome_advanced;
    change_shell_setting(cx.app(), [&](ShellSettings& settings) {
        settings.welcomed = true;
        if (accept) settings.advanced = advanced;
    });
    if (accept && !advanced) {
        // The page changes but the content keeps its scroll offset.
        screen.page = StartPage::Home;
        clear_search(screen, cx.app());
        (void)screen.tour.update(cx.app(), [&](ui::components::tour::Tour& tour,
                                               gui::Context<ui::components::tour::Tour>& tour_cx) {
            ui::components::tour::start_tour(tour, start_screen_tour_steps(), window, tour_cx);
        });
    } else {
        window.focus(screen.focus_handle);
    }
    cx.notify();
}

}  // namespace shell::home::view
