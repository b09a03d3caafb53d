#pragma once

#include <memory>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "ui/widgets/icon_button.hpp"

// What the inspector's list rows are made of.
namespace quirel_app::editor::inspector {

// A row's name: it takes the room the row leaves, on one line cut with an ellipsis.
inline gui::Div row_name(std::string name) {
    return gui::div()
        .grow()
        .shrink(1)
        .basis(gui::percent(0))
        .min_w(gui::px(0))
        .overflow_hidden()
        .whitespace_nowrap()
        .text_ellipsis()
        .child_text(std::move(name));
}

// An icon button inside a clickable row: its click stays its own, the row under it hears nothing.
inline gui::AnyElement row_icon_button(std::string id, std::string icon, std::string tooltip,
                                       ui::widgets::ClickCallback on_click) {
    auto own = [on_click = std::move(on_click)](const gui::ClickEvent& click, gui::Window& window,
                                                gui::App& app) {
        window.stop_propagation();
        on_click(click, window, app);
    };
    return ui::widgets::IconButton{
        .icon = gui::svg().path(std::move(icon)),
        .id = gui::ElementId(std::move(id)),
        .tooltip_text = std::move(tooltip),
        .on_click = std::make_shared<const ui::widgets::ClickCallback>(std::move(own))}
        .into_element();
}

}  // namespace quirel_app::editor::inspector
