#include "gui/view.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/settings_store.hpp"
#include "shell/view_operations.hpp"

namespace shell::home::view {

namespace {

gui::Subscription activation_observer(const gui::Entity<StartScreen>& screen, gui::Window& window,
                                      std::function<bool()> desktop) {
    return window.observe_activation(
        [weak = screen.downgrade(), desktop = std::move(desktop)](gui::Window&, gui::App& app) {
            return weak
                .update(app,
                        [&](StartScreen&, gui::Context<StartScreen>&) { system_reduce_motion(app, desktop); })
                .has_value();
        });
}

}  // namespace

void register_start_screen_observers(const gui::Entity<StartScreen>& screen, gui::App& app,
                                     gui::Window* window, std::function<bool()> desktop) {
    const auto weak = screen.downgrade();
    std::vector<gui::Subscription> kept;
    const StartScreen& state = screen.read(app);
    kept.push_back(subscribe_for_view<gui_kit::InputEvent, StartScreen, gui_kit::InputState>(
        state.search_input, weak, app,
        [](StartScreen&, gui::Entity<gui_kit::InputState>, const gui_kit::InputEvent& event,
           gui::Context<StartScreen>& cx) {
            if (event.kind == gui_kit::InputEvent::Kind::Change) cx.notify();
        }));
    if (window) kept.push_back(activation_observer(screen, *window, std::move(desktop)));
    kept.push_back(app.observe_global<SettingsGlobal>([weak](gui::App& app) {
        update_view(weak, app, [](StartScreen&, gui::Context<StartScreen>& cx) { cx.notify(); });
    }));
    kept.push_back(observe_for_view<StartScreen, learn::LearnPanel>(
        state.learn_panel, weak, app,
        [](StartScreen& s, gui::Entity<learn::LearnPanel> panel, gui::Context<StartScreen>& cx) {
            auto open = panel.read(cx.app()).current_guide;
            if (open != s.mirrored_guide) {
                s.mirrored_guide = std::move(open);
                *s.content_scroll = true;
            }
            cx.notify();
        }));
    (void)screen.update(app, [&](StartScreen& s, gui::Context<StartScreen>&) {
        for (auto& subscription : kept) s.subscriptions.push_back(std::move(subscription));
    });
}

void watch_window_activation(const gui::Entity<StartScreen>& screen, gui::Window& window, gui::App& app,
                             std::function<bool()> desktop) {
    auto observer = activation_observer(screen, window, std::move(desktop));
    (void)screen.update(app, [&](StartScreen& s, gui::Context<StartScreen>&) {
        s.subscriptions.push_back(std::move(observer));
    });
}

gui::Entity<StartScreen> new_start_screen(gui::Window& window, gui::App& app, HomeServices services,
                                          std::function<bool()> desktop) {
    auto input = app.new_entity<gui_kit::InputState>(
        [&](gui::Context<gui_kit::InputState>&) { return gui_kit::InputState(app); });
    auto tour = app.new_entity<ui::components::tour::Tour>(
        [&](gui::Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(app); });
    auto screen = app.new_entity<StartScreen>([&](gui::Context<StartScreen>&) {
        return StartScreen(std::move(input), std::move(tour), std::move(services), app);
    });
    register_start_screen_observers(screen, app, &window, desktop);
    // The first drawing already knows the desktop's choice.
    system_reduce_motion(app, desktop);
    return screen;
}

}  // namespace shell::home::view
