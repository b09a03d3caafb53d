#include "quirel_app/editor/widgets/rows.hpp"

#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "ui/fit/fit_label.hpp"

namespace quirel_app::editor::widgets {
namespace {

gui::Rgba with_alpha_scaled(gui::Rgba color, float factor) {
    color.a *= factor;
    return color;
}

gui::Div text_button(gui::ElementId id, std::string label, std::optional<gui_kit::IconIndex> icon,
                     gui::App& app) {
    const auto foreground = gui_kit::theme_color(app, "foreground");
    auto button = gui::div()
                      .id(std::move(id))
                      .role(gui::Role::Button)
                      .label(label)
                      .flex_row()
                      .items_center()
                      .min_h(gui::px(28))
                      .p_x(gui::px(8))
                      .p_y(gui::px(4))
                      .gap(gui::px(6))
                      .rounded(6)
                      .shrink(0)
                      .min_w(gui::px(0))
                      .max_w(gui::percent(100))
                      .text_size(gui::px(13))
                      .text_color(foreground)
                      .cursor_pointer()
                      .hover(gui::style().bg(with_alpha_scaled(foreground, 0.07f)))
                      .active(gui::style().bg(with_alpha_scaled(foreground, 0.12f)));
    if (icon)
        if (const auto path = gui_kit::icon_path(*icon))
            std::move(button).child(gui::div()
                                        .flex_none()
                                        .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                        .child(gui_kit::icon(*path, 15)));
    std::move(button).child(ui::fit::FitLabel{.hide_below = std::nullopt,
                                              .id = gui::ElementId("label"),
                                              .text = std::move(label),
                                              .base = gui::div().min_w(gui::px(0)).line_height(gui::px(16)),
                                              // Wider than the row, the label takes a second line.
                                              .lines = 2});
    return button;
}

}  // namespace

gui::Div icon_label_button(std::string name, std::string label, std::optional<gui_kit::IconIndex> icon,
                           gui::App& app) {
    return text_button(gui::ElementId(std::move(name)), std::move(label), icon, app);
}

gui::Div indexed_label_button(std::string name, std::int64_t index, std::string label, gui::App& app) {
    return text_button(indexed_id(name, index), std::move(label), std::nullopt, app);
}

gui::Div section_title(std::string title, gui::App& app) {
    return gui::div()
        .flex_col()
        .p_y(gui::px(12))
        .p_x(gui::px(16))
        .gap(gui::px(8))
        .border_widths({0, 0, 1, 0})
        .border_color(gui_kit::theme_color(app, "border"))
        .child(gui::div()
                   .text_size(gui::px(12))
                   .font_weight(600)
                   .text_color(gui_kit::theme_color(app, "foreground"))
                   .child_text(std::move(title)));
}

namespace {

constexpr float label_column_width = 88;

// Whether a word of the label is wider than the label column, so it would run under the control.
bool has_a_word_too_wide(std::string_view label, gui::App& app) {
    const gui::Font font{gui::interface_font_families(), 400, false};
    for (std::size_t start = 0; start < label.size();) {
        const std::size_t end = std::min(label.find(' ', start), label.size());
        if (app.text_system().line_width(label.substr(start, end - start), font, 13) > label_column_width)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

gui::AnyElement labeled_row(std::string label, gui::AnyElement control, gui::App& app) {
    // A label with a word wider than its column takes a row of its own above the control.
    const bool stacked = has_a_word_too_wide(label, app);
    auto row = stacked ? gui::div().flex_col().gap(gui::px(4)).p_y(gui::px(4))
                       : gui::div().flex_row().items_center().gap(gui::px(8));
    return std::move(row)
        .min_h(gui::px(32))
        .child(gui::div()
                   .id("row-label")
                   .w(stacked ? gui::percent(100) : gui::px(label_column_width))
                   .flex_none()
                   .text_size(gui::px(13))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(std::move(label)))
        .child(gui::div()
                   .id("row-control")
                   // A column, so that the control is stretched to the cell's width.
                   .flex_col()
                   .justify_center()
                   .grow()
                   .shrink(1)
                   .basis(stacked ? gui::auto_length : gui::percent(0))
                   .min_w(gui::px(0))
                   .child(std::move(control)))
        .into_element();
}

gui::AnyElement labeled_dropdown_row(std::string label, gui_kit::Button dropdown, gui::App& app) {
    return labeled_row(std::move(label), std::move(dropdown).into_element(), app);
}

gui::AnyElement labeled_num_row(std::string label, NumField field, gui::App& app) {
    return labeled_row(std::move(label), std::move(field).into_element(), app);
}

gui::AnyElement labeled_element_row(std::string label, gui::AnyElement element, gui::App& app) {
    return labeled_row(std::move(label), std::move(element), app);
}

gui::AnyElement labeled_input_row(std::string label, gui_kit::TextInput input, gui::App& app) {
    return labeled_row(std::move(label), std::move(input).into_element(), app);
}

gui::AnyElement labeled_div_row(std::string label, gui::Div container, gui::App& app) {
    return labeled_row(std::move(label), std::move(container).into_element(), app);
}

}  // namespace quirel_app::editor::widgets
