#include "quirel_app/editor/widgets/chips.hpp"

#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace quirel_app::editor::widgets {

gui::ElementId indexed_id(std::string_view name, std::int64_t index) {
    return gui::ElementId(std::string(name) + "-" + std::to_string(index));
}

gui::Div swatch_chip(gui::ElementId id, std::optional<gui::Rgba> color, float size, bool selected,
                     gui::App& app) {
    auto chip = gui::div()
                    .id(std::move(id))
                    .selected(selected)
                    .w(gui::px(size))
                    .h(gui::px(size))
                    .flex_none()
                    .rounded(6)
                    .cursor_pointer()
                    .overflow_hidden()
                    .border(selected ? 2 : 1)
                    .border_color(gui_kit::theme_color(app, selected ? "primary.background" : "border"));
    // A transparent colour is painted as it is: an empty box inside the border.
    if (color) return std::move(chip).bg(*color);
    const float slash = size * 0.7f;
    return std::move(chip)
        .bg(gui_kit::theme_color(app, "background"))
        .child(gui::div()
                   .size_full()
                   .flex_row()
                   .items_center()
                   .justify_center()
                   .text_color(gui_kit::theme_color(app, "danger.background"))
                   .child(gui::div()
                              .id("slash")
                              .w(gui::px(slash))
                              .h(gui::px(slash))
                              .flex_none()
                              .child(gui_kit::icon("icons/slash.svg", slash))));
}

gui::Div paint_chip(std::string name, std::optional<gui::Rgba> color, float size, bool selected,
                    gui::App& app) {
    return swatch_chip(gui::ElementId(std::move(name)), color, size, selected, app);
}

gui::Div swatch_chip_fixed(std::string name, std::int64_t index, std::optional<gui::Rgba> color,
                           bool selected, gui::App& app) {
    return swatch_chip(indexed_id(name, index), color, 22, selected, app);
}

}  // namespace quirel_app::editor::widgets
