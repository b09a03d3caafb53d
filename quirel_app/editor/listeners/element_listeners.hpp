#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

// How an element event reaches the entity that owns the behaviour: the listener holds the entity
// weakly, so the elements of a closed window stay inert, and calls its handler inside an update.
namespace quirel_app::editor::listeners {

// Runs `f(sheet, window, cx)` on a live sheet; a released one does nothing, and nobody hears of it.
template <typename S, typename F>
void update_sheet(const gui::WeakEntity<S>& sheet, gui::Window& window, gui::App& app, F&& f) {
    auto entity = sheet.upgrade();
    if (!entity) return;
    entity->update(app, [&](S& s, gui::Context<S>& cx) { f(s, window, cx); });
}

// The handler of one element event: `handler(target, event, window, cx)`, with the row's index, id
// or name captured in it.
template <typename T, typename Event>
using ElementHandler = std::function<void(T&, const Event&, gui::Window&, gui::Context<T>&)>;

// A listener of an element of a sheet's view, and of the editor's.
template <typename Event, typename T>
gui::Div::Handler<Event> sheet_element_listener(gui::WeakEntity<T> sheet,
                                                std::type_identity_t<ElementHandler<T, Event>> handler) {
    return [sheet = std::move(sheet), handler = std::move(handler)](const Event& event, gui::Window& window,
                                                                    gui::App& app) {
        update_sheet(sheet, window, app,
                     [&](T& target, gui::Window& w, gui::Context<T>& cx) { handler(target, event, w, cx); });
    };
}

template <typename Event>
gui::Div::Handler<Event> editor_element_listener(gui::WeakEntity<Editor> editor,
                                                 ElementHandler<Editor, Event> handler) {
    return [editor = std::move(editor), handler = std::move(handler)](const Event& event, gui::Window& window,
                                                                      gui::App& app) {
        // A released editor: its failure is dropped here.
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, event, w, cx); });
    };
}

// Forwards an input event of a text input (the emitter) to the entity subscribed to it, inside the
// subscriber's window: `run(subscriber, emitter entity, event, window, cx)`. Nothing happens when
// either entity or the window is gone.
template <typename S, typename Emitter, typename Event, typename Run>
void forward_input_event(const gui::WeakEntity<S>& subscriber, const gui::WeakEntity<Emitter>& emitter,
                         gui::WindowId window, const Event& event, gui::App& app, Run&& run) {
    auto target = subscriber.upgrade();
    auto input = emitter.upgrade();
    if (!target || !input || !app.window(window)) return;
    // A window that cannot be updated now: "window not found", dropped.
    (void)app.update_window(window, [&](gui::Window& w, gui::App& a) {
        target->update(a, [&](S& s, gui::Context<S>& cx) { run(s, *input, event, w, cx); });
    });
}

}  // namespace quirel_app::editor::listeners
