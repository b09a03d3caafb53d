#pragma once

#include <functional>

#include "gui/div.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::bars {

// A layer over a control whose children take the pointer's hover (chips, fitted labels): it takes the
// control's click and tooltip instead. The control must be positioned relative.
gui::Div click_layer(gui::WeakEntity<Editor> editor,
                     std::function<void(Editor&, gui::Window&, EditorContext&)> click,
                     std::function<gui::AnyElement(gui::Window&, gui::App&)> tooltip);

}  // namespace quirel_app::editor::bars
