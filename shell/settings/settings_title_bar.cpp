#include "shell/settings/settings_title_bar.hpp"

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"

namespace shell::settings {

gui::AnyElement settings_title_bar(gui::App& app, std::string title) {
    return gui::div()
        .id("settings-title-bar")
        .flex_row()
        .flex_none()
        .items_center()
        .justify_center()
        .h(gui::px(52))
        .p_x(gui::px(86))
        .border_widths({0, 0, 1, 0})
        .border_color(gui_kit::theme_color(app, "border"))
        .child(gui::div()
                   .text_size(gui::px(13))
                   .font_weight(600)
                   .text_color(gui_kit::theme_color(app, "foreground"))
                   .child_text(std::move(title)))
        .into_element();
}

}  // namespace shell::settings
