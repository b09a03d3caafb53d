#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/key_bindings.hpp"

namespace gui_kit {

// Text editing, menu navigation and Escape for dialogs and popovers, each in the kit's contexts.
std::vector<gui::KeyBinding> kit_key_bindings();

// Adds the kit's bindings to the App's keymap. A keystroke that does not parse is fatal.
void bind_kit_keys(gui::App& app);

// The label of the first binding of an action ("Ctrl+Shift+S"), or nothing.
std::optional<std::string> key_label_for(const gui::Keymap& keymap, const gui::BoxedAction& action);

}  // namespace gui_kit
