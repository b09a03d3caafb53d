#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/events.hpp"
#include "gui/style.hpp"
#include "gui/window.hpp"
#include "ui/palette.hpp"

namespace shell {

// "enter" or "space" with none of control, alt, shift, Super and function held.
bool is_activation_key(const gui::KeyDownEvent& event);

// Makes a clickable element act: a left click, or an activation key in the bubble phase, which
// stops the key's propagation first. Other keys pass on.
gui::Div activatable(gui::Div element, std::function<void(gui::Window&, gui::App&)> action);

// The focusable look every clickable element of the shell's views shares: the focus handle kept
// under its id, its role and name, and the focus ring.
gui::Div focusable(gui::Div element, const gui::ElementId& id, gui::Role role, std::string name,
                   const ui::UiPalette& palette, gui::Window& window, gui::App& app);

// The raised cards' shadows at rest and under the pointer.
std::vector<gui::BoxShadow> card_shadows(bool dark);
std::vector<gui::BoxShadow> card_hover_shadows(bool dark);

}  // namespace shell
