#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "gui/task.hpp"
#include "gui/window.hpp"
#include "gui_kit/panels.hpp"

namespace quirel_app::editor::tasks {

// A continuation that runs in the target's window, and one that runs in the application's context.
template <typename Target, typename... Args>
using InWindow = std::function<void(Target&, Args..., gui::Window&, gui::Context<Target>&)>;
template <typename Target, typename... Args>
using InApp = std::function<void(Target&, Args..., gui::Context<Target>&)>;

// Runs `f(target, window, cx)` on the target in the window's context, or with a null window in the
// application's; false when the App, the window or the target is gone, and then `f` does not run.
template <typename Target, typename F>
bool deliver(gui::App& app, const gui::WeakEntity<Target>& target, std::optional<gui::WindowId> window,
             F&& f) {
    auto on_target = [&](gui::App& a, gui::Window* w) {
        return target.update(a, [&](Target& t, gui::Context<Target>& cx) { f(t, w, cx); }).has_value();
    };
    if (!window) return on_target(app, nullptr);
    auto done = app.update_window(*window, [&](gui::Window& w, gui::App& a) { return on_target(a, &w); });
    return done && *done;
}

// What goes on after a panel or prompt: the chosen paths or button, none on a cancel or an error.
std::optional<std::vector<std::filesystem::path>> chosen_paths(gui_kit::OpenPanelResult result);
std::optional<std::filesystem::path> first_chosen_path(gui_kit::OpenPanelResult result);
std::optional<std::filesystem::path> chosen_path(gui_kit::SavePanelResult result);
std::optional<std::size_t> pressed_button(gui_kit::PromptResult result);

// Every outcome goes on: jobs, whose failures are values, and the close prompt.
struct EveryOutcome {
    template <typename T>
    std::optional<T> operator()(T value) const {
        return std::optional<T>(std::move(value));
    }
};

// The one shape of a task: wait, inspect the result (none ends the task: nothing is called and what
// the task owns, a follow-up too, is dropped), then deliver to the target; a target gone at delivery
// drops the result without a word. A timer has nothing to inspect.
template <typename Target, typename Awaitable, typename Inspect, typename Deliver>
gui::Task<void> task_frame(gui::App& app, gui::WeakEntity<Target> target, std::optional<gui::WindowId> window,
                           Awaitable awaitable, Inspect inspect, Deliver deliver_value) {
    if constexpr (std::is_void_v<decltype(awaitable.await_resume())>) {
        co_await awaitable;
        (void)deliver(app, target, window,
                      [&](Target& t, gui::Window* w, gui::Context<Target>& cx) { deliver_value(t, w, cx); });
    } else {
        auto value = inspect(co_await awaitable);
        if (!value) co_return;
        (void)deliver(app, target, window, [&](Target& t, gui::Window* w, gui::Context<Target>& cx) {
            deliver_value(t, std::move(*value), w, cx);
        });
    }
}

// Spawns the task on the main-thread executor and detaches it: closing the window or the tab does not
// stop it, and a job it waits for runs to its end.
template <typename Target, typename Awaitable, typename Inspect, typename Deliver>
void start_task(gui::App& app, gui::WeakEntity<Target> target, std::optional<gui::WindowId> window,
                Awaitable awaitable, Inspect inspect, Deliver deliver_value) {
    app.spawn(task_frame(app, std::move(target), window, std::move(awaitable), std::move(inspect),
                         std::move(deliver_value)))
        .detach();
}

enum class WhenGone { Stop, GoOn };

// A task that waits again after each delivery: `next()` gives a fresh awaitable each round, a timer
// or a channel's next message (none, the channel's end, stops the loop).
template <typename Target, typename Next, typename Deliver>
gui::Task<void> loop_frame(gui::App& app, gui::WeakEntity<Target> target, std::optional<gui::WindowId> window,
                           Next next, Deliver deliver_value, WhenGone when_gone) {
    for (;;) {
        auto awaitable = next();
        bool delivered = false;
        if constexpr (std::is_void_v<decltype(awaitable.await_resume())>) {
            co_await awaitable;
            delivered = deliver(
                app, target, window,
                [&](Target& t, gui::Window* w, gui::Context<Target>& cx) { deliver_value(t, w, cx); });
        } else {
            auto value = co_await awaitable;
            if (!value) co_return;
            delivered =
                deliver(app, target, window, [&](Target& t, gui::Window* w, gui::Context<Target>& cx) {
                    deliver_value(t, std::move(*value), w, cx);
                });
        }
        if (!delivered && when_gone == WhenGone::Stop) co_return;
    }
}

template <typename Target, typename Next, typename Deliver>
void start_loop(gui::App& app, gui::WeakEntity<Target> target, std::optional<gui::WindowId> window, Next next,
                Deliver deliver_value, WhenGone when_gone) {
    app.spawn(
           loop_frame(app, std::move(target), window, std::move(next), std::move(deliver_value), when_gone))
        .detach();
}

}  // namespace quirel_app::editor::tasks
