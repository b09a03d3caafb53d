#include "quirel_app/editor/widgets/text_tooltip.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"

namespace quirel_app::editor::widgets {

gui::AnyElement text_tooltip(gui::App& app, std::string title, std::optional<std::string> badge,
                             std::optional<std::string> description) {
    const auto muted = gui_kit::theme_color(app, "muted.foreground");
    auto head = gui::div()
                    .flex_row()
                    .items_center()
                    .gap(gui::px(8))
                    .child(gui::div().id("title").text_size(gui::px(13)).font_weight(600).child_text(title));
    if (badge)
        std::move(head).child(gui::div()
                                  .id("badge")
                                  .p_x(gui::px(5))
                                  .rounded(4)
                                  .bg(gui_kit::theme_color(app, "muted.background"))
                                  .text_size(gui::px(12))
                                  .text_color(muted)
                                  .child_text(std::move(*badge)));
    auto column = gui::div().flex_col().max_w(gui::px(280)).gap(gui::px(2)).child(std::move(head));
    if (description)
        std::move(column).child(gui::div()
                                    .id("description")
                                    .text_size(gui::px(12))
                                    .line_height(gui::px(16))
                                    .text_color(muted)
                                    .child_text(std::move(*description)));
    // The frame is the kit tooltip's.
    return gui::div()
        .role(gui::Role::Tooltip)
        .label(std::move(title))
        .p_x(gui::px(8))
        .p_y(gui::px(4))
        .rounded(6)
        .bg(gui_kit::theme_color(app, "tooltip.background"))
        .text_color(gui_kit::theme_color(app, "tooltip.foreground"))
        .child(std::move(column))
        .into_element();
}

std::optional<std::string> char_if_not_listed(std::span<const layout::model::Master> templates,
                                              char character) {
    const std::string text(1, character);
    if (std::ranges::any_of(templates, [&](const auto& t) { return t.prefix == text; })) return std::nullopt;
    return text;
}

}  // namespace quirel_app::editor::widgets
