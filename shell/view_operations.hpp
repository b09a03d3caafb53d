#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"

namespace shell {

// Runs `f(view, cx)` when the view still exists; a released view makes this do nothing.
template <typename View, typename F>
void update_view(const gui::WeakEntity<View>& view, gui::App& app, F&& f) {
    (void)view.update(app, std::forward<F>(f));
}

// Runs `f(view, target, cx)` each time `target` notifies, until the view is gone.
template <typename View, typename Target>
gui::Subscription observe_for_view(const gui::Entity<Target>& target, gui::WeakEntity<View> view,
                                   gui::App& app,
                                   std::function<void(View&, gui::Entity<Target>, gui::Context<View>&)> f) {
    return app.observe_entity(target.id(), [view, weak_target = target.downgrade(),
                                            f = std::move(f)](gui::App& app) {
        auto strong_target = weak_target.upgrade();
        if (!strong_target) return false;
        return view.update(app, [&](View& value, gui::Context<View>& cx) { f(value, *strong_target, cx); })
            .has_value();
    });
}

// Runs `f(view, emitter, event, cx)` for every event E that `emitter` emits, until the view is gone.
template <typename Event, typename View, typename Emitter>
gui::Subscription subscribe_for_view(
    const gui::Entity<Emitter>& emitter, gui::WeakEntity<View> view, gui::App& app,
    std::function<void(View&, gui::Entity<Emitter>, const Event&, gui::Context<View>&)> f) {
    return app.subscribe_event(
        emitter.id(), typeid(Event),
        [view, weak_emitter = emitter.downgrade(), f = std::move(f)](gui::App& app, const void* event) {
            auto strong_emitter = weak_emitter.upgrade();
            if (!strong_emitter) return false;
            return view
                .update(app,
                        [&](View& value, gui::Context<View>& cx) {
                            f(value, *strong_emitter, *static_cast<const Event*>(event), cx);
                        })
                .has_value();
        });
}

// The search input of a panel: a new kit input whose text changes redraw the panel. The panel
// keeps both; dropping either ends the wiring.
template <typename Panel>
std::pair<gui::Entity<gui_kit::InputState>, gui::Subscription> wire_search_input(gui::Context<Panel>& cx) {
    gui::App& app = cx.app();
    auto input = app.new_entity<gui_kit::InputState>(
        [&](gui::Context<gui_kit::InputState>&) { return gui_kit::InputState(app); });
    auto subscription = subscribe_for_view<gui_kit::InputEvent, Panel, gui_kit::InputState>(
        input, cx.weak_entity(), app,
        [](Panel&, gui::Entity<gui_kit::InputState>, const gui_kit::InputEvent& event,
           gui::Context<Panel>& cx) {
            if (event.kind == gui_kit::InputEvent::Kind::Change) cx.notify();
        });
    return {std::move(input), std::move(subscription)};
}

// The search field of the start screen and the learn panel: the magnifier, the input with the
// placeholder laid over it while the query is empty, and an optional trailing element.
gui::AnyElement search_field(const gui::Entity<gui_kit::InputState>& input, std::string placeholder,
                             bool query_empty, std::optional<gui::AnyElement> trailing, gui::Window& window,
                             gui::App& app);

// Hands the paths the application can open to its content; a toast when none is left. Nothing at
// all without content.
void open_paths(std::vector<std::filesystem::path> paths, gui::WindowId window, gui::App& app);

// An approval prompt waiting for its answer.
template <typename View, typename Answer = std::uint8_t>
struct PendingApproval {
    gui::WindowId window = 0;
    base::mpsc::Sender<Answer> reply;
    gui::WeakEntity<View> view;
};

// Closes the top dialog of a window and redraws it; false when the window is gone.
bool close_prompt_window(gui::WindowId window, gui::App& app);

// Answers the prompt and closes it, only when the answer was taken: a full or closed reply
// channel, or a released view, ends it silently.
template <typename View, typename Answer>
void send_or_close_window(PendingApproval<View, Answer>& pending, std::type_identity_t<Answer> answer,
                          gui::App& app) {
    if (!pending.reply.try_send(answer)) return;
    if (!pending.view.upgrade()) return;
    (void)close_prompt_window(pending.window, app);
}

}  // namespace shell
