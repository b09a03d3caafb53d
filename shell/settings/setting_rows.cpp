#include "shell/settings/setting_rows.hpp"

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"

namespace shell::settings {

gui::Div setting_label_column(gui::App& app, std::string title, std::optional<std::string> description) {
    auto column = gui::div()
                      .flex_col()
                      .grow(1)
                      .shrink(1)
                      .basis(gui::px(0))
                      .gap(gui::px(2))
                      .child(gui::div()
                                 .text_size(gui::px(13))
                                 .font_weight(500)
                                 .text_color(gui_kit::theme_color(app, "foreground"))
                                 .child_text(std::move(title)));
    if (description) {
        std::move(column).child(gui::div()
                                    .text_size(gui::px(12))
                                    .line_height(gui::px(16))
                                    .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                    .child_text(std::move(*description)));
    }
    return column;
}

gui::AnyElement setting_row(gui::App& app, std::string title, std::optional<std::string> description,
                            gui::AnyElement control) {
    return gui::div()
        .flex_row()
        .flex_wrap()
        .items_center()
        .p_y(gui::px(12))
        .p_x(gui::px(16))
        .gap_x(gui::px(20))
        .gap_y(gui::px(8))
        .child(setting_label_column(app, std::move(title), std::move(description)).min_w(gui::px(180)))
        .child(gui::div().flex_none().max_w(gui::percent(100)).min_w(gui::px(0)).child(std::move(control)))
        .into_element();
}

gui::AnyElement setting_row_nowrap(gui::App& app, std::string title, std::optional<std::string> description,
                                   std::optional<gui::AnyElement> trailing) {
    auto row =
        gui::div()
            .flex_row()
            .items_center()
            .p_y(gui::px(12))
            .p_x(gui::px(16))
            .gap(gui::px(16))
            .child(setting_label_column(app, std::move(title), std::move(description)).min_w(gui::px(0)));
    if (trailing) std::move(row).child(gui::div().flex_none().child(std::move(*trailing)));
    return std::move(row).into_element();
}

gui::AnyElement settings_section(gui::App& app, std::vector<gui::AnyElement> rows) {
    const gui::Rgba border = gui_kit::theme_color(app, "border");
    auto card = gui::div().flex_col().border(1).border_color(border).rounded(12).bg(
        gui_kit::theme_color(app, "background"));
    const std::size_t count = rows.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto wrapper = gui::div().flex_col().child(std::move(rows[i]));
        if (i + 1 < count) std::move(wrapper).border_widths({0, 0, 1, 0}).border_color(border);
        std::move(card).child(std::move(wrapper));
    }
    return std::move(card).into_element();
}

gui::AnyElement settings_note(gui::App& app, std::string text) {
    return gui::div()
        .p_y(gui::px(12))
        .p_x(gui::px(16))
        .text_size(gui::px(12))
        .line_height(gui::px(17))
        .text_color(gui_kit::theme_color(app, "muted.foreground"))
        .child_text(std::move(text))
        .into_element();
}

gui::AnyElement setting_switch(std::string id, bool checked, ShellSwitchSetter setter) {
    return gui_kit::switch_toggle(std::move(id), checked, "", [setter](bool on, gui::Window&, gui::App& app) {
        change_shell_setting(app, [&](ShellSettings& s) { setter(s, on); });
    });
}

}  // namespace shell::settings
