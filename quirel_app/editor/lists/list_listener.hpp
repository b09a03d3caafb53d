#pragma once

#include <functional>
#include <utility>

#include "gui/events.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"

// The inspector lists' rows and buttons: a listener captures what its row stands for when the row is
// drawn and acts on that value, through the editor's weak handle, when it is clicked.
namespace quirel_app::editor::lists {

// `body(value, click, editor, window, cx)` on a live editor; a released editor does nothing.
template <typename Value, typename Body>
gui::Div::Handler<gui::ClickEvent> click_listener(gui::WeakEntity<Editor> editor, Value value, Body body) {
    return listeners::editor_element_listener<gui::ClickEvent>(
        std::move(editor), [value = std::move(value), body = std::move(body)](
                               Editor& e, const gui::ClickEvent& click, gui::Window& w, EditorContext& cx) {
            body(value, click, e, w, cx);
        });
}

// The Option (Alt) variant of a row: a mouse click with Alt held; keyboard clicks carry no modifiers.
inline bool option_click(const gui::ClickEvent& click) {
    return !click.from_keyboard && click.modifiers.alt;
}

// One step with the label changing a copy of the current document; the surviving selection stays. An
// unchanged copy adds no step.
inline void document_step(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                          const std::function<void(layout::model::Document&)>& change) {
    object_edit(editor, window, cx, label, [&](doc_format::DocumentState& state) -> EditResult {
        change(state.layout);
        return {};
    });
}

}  // namespace quirel_app::editor::lists
