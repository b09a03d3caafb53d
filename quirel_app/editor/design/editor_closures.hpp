#pragma once

#include <functional>
#include <utility>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/entity.hpp"
#include "gui/events.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

// The closures the Design tab's elements hold: each keeps the editor weakly and runs its body inside an
// update of the editor; once the editor is gone they do nothing.
namespace quirel_app::editor::design {

using NumChange = widgets::NumChange;
using Toggle = std::function<void(bool, gui::Window&, gui::App&)>;
using Click = gui::Div::Handler<gui::ClickEvent>;
using Select = std::function<void(gui::Window&, gui::App&)>;

template <typename... Args>
using EditorBody = std::function<void(Editor&, Args..., gui::Window&, EditorContext&)>;

// A number field's closure: `body(editor, committed number, window, cx)`.
NumChange editor_number(gui::WeakEntity<Editor> editor, EditorBody<double> body);
// A toggle's closure: `body(editor, new state, window, cx)`.
Toggle editor_toggle(gui::WeakEntity<Editor> editor, EditorBody<bool> body);
// A button's or chip's listener: `body(editor, click, window, cx)`.
Click editor_click(gui::WeakEntity<Editor> editor, EditorBody<const gui::ClickEvent&> body);
// A menu item's: `body(editor, window, cx)`.
Select editor_select(gui::WeakEntity<Editor> editor, EditorBody<> body);

// A mouse click with Option (Alt) held; clicks made with the keyboard carry no modifier.
inline bool option_click(const gui::ClickEvent& event) {
    return !event.from_keyboard && event.modifiers.alt;
}

}  // namespace quirel_app::editor::design
