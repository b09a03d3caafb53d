#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gui/action.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/editor.hpp"

// The small on/off buttons of the text toolbar; the caller works out the state on every redraw.
namespace quirel_app::editor::inspector {

// 28 × 28, showing only the first character, in the look it stands for ("B" bold, "I" italic,
// "U" underlined); a click dispatches a copy of the action in the window.
gui::AnyElement letter_toggle(std::string id, std::string_view letter, bool selected, gui::BoxedAction action,
                              gui::App& app);

using CharSetter = std::function<void(layout::model::CharProps&, bool)>;

// A text button whose click writes the opposite of the state it was drawn with into the selected
// text's runs through `setter`: one "Text look" step.
gui::AnyElement label_toggle(std::string id, std::string label, bool selected, gui::WeakEntity<Editor> editor,
                             CharSetter setter, gui::App& app);

}  // namespace quirel_app::editor::inspector
