#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/action.hpp"
#include "gui/element_id.hpp"
#include "gui/elements.hpp"
#include "gui/window.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::widgets {

using ClickCallback = std::function<void(const gui::ClickEvent&, gui::Window&, gui::App&)>;

// The square borderless button of a single icon. It remembers one thing between frames, under its
// id: that it was pressed, which keeps its tooltip away until the pointer leaves it.
struct IconButton {
    gui::Svg icon;  // drawn at 16 × 16 in the button's icon colour
    gui::ElementId id;
    // The kit's tooltip, naming the action's shortcut; it wins over a tip.
    std::optional<std::string> tooltip_text = std::nullopt;
    std::optional<components::tooltip::TipTexts> tip = std::nullopt;
    // Dispatched from the focused element on click when there is no callback.
    gui::BoxedAction action = {};
    std::shared_ptr<const ClickCallback> on_click = nullptr;
    bool selected = false;
    bool disabled = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement icon_button_render(IconButton button, gui::Window& window, gui::App& app);

}  // namespace ui::widgets
