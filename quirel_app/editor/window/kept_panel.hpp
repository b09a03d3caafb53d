#pragma once

#include <utility>

#include "gui/cached.hpp"
#include "gui/div.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::window {

// A panel kept from frame to frame while `shown`, the value of everything it reads, compares equal.
// When it changes, `build(editor, window, cx)` builds the panel from the editor, which then holds
// what `shown` was read from.
template <typename Shown, typename Build>
gui::AnyElement kept_panel(const char* id, Shown shown, gui::WeakEntity<Editor> handle, Build build) {
    return gui::cached(gui::ElementId(id), std::move(shown),
                       [handle = std::move(handle), build = std::move(build)](
                           const Shown&, gui::Window& window, gui::App& app) -> gui::AnyElement {
                           gui::AnyElement panel;
                           (void)update_editor(handle, window, app,
                                               [&](Editor& e, gui::Window& w, EditorContext& cx) {
                                                   panel = build(e, w, cx);
                                               });
                           return panel ? std::move(panel) : gui::div().into_element();
                       });
}

}  // namespace quirel_app::editor::window
