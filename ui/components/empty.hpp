#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "ui/components/button.hpp"

namespace ui::components::empty {

// The one button an empty state may offer.
struct EmptyAction {
    std::string label;
    std::shared_ptr<const button::OnClick> on_click;
};

// What an empty list or panel shows: an icon in a tile, a title, a text and maybe an action.
struct EmptyState {
    gui::ElementId id;
    std::string title;
    std::string body;
    std::optional<EmptyAction> action = std::nullopt;
    gui_kit::IconIndex icon = 0;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement empty_state_render(EmptyState state, gui::App& app);

}  // namespace ui::components::empty
