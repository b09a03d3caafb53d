#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/color.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::components::button {

enum class ButtonVariant : std::uint8_t { Primary, Secondary, Ghost, Danger };
enum class ButtonSize : std::uint8_t { Small, Medium, Large };

using OnClick = std::function<void(gui::Window&, gui::App&)>;

// The library's text button: an optional icon, the label and an optional shortcut as key caps,
// in one of four looks and three sizes. Focusable; a click, Enter or Space runs `on_click`.
struct Button {
    gui::ElementId id;
    std::string label;
    std::optional<gui_kit::IconIndex> icon = std::nullopt;
    std::optional<std::string> shortcut = std::nullopt;
    std::optional<tooltip::TipTexts> tooltip = std::nullopt;
    std::shared_ptr<const OnClick> on_click = nullptr;
    ButtonVariant variant = ButtonVariant::Secondary;
    ButtonSize size = ButtonSize::Medium;
    bool disabled = false;
    bool full_width = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement button_render(Button button, gui::Window& window, gui::App& app);

// `over` laid on `under` by its alpha, keeping the alpha of `under`.
gui::Rgba composite_over(gui::Rgba over, gui::Rgba under);

}  // namespace ui::components::button
