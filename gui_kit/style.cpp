#include "gui_kit/style.hpp"

#include "gui_kit/theme.hpp"

namespace gui_kit {

std::vector<gui::BoxShadow> popover_shadows(gui::App& app) {
    if (theme(app).is_dark()) return {gui::BoxShadow{gui::rgba(0x00000080), {0, 8}, 24, 0}};
    return {gui::BoxShadow{gui::rgba(0x0000001f), {0, 8}, 24, 0}};
}

std::vector<gui::BoxShadow> focus_ring(gui::App& app) {
    return {gui::BoxShadow{theme_color(app, "background"), {0, 0}, 0, 2},
            gui::BoxShadow{theme_color(app, "ring"), {0, 0}, 0, 4}};
}

gui::Div one_line_fill() {
    return gui::div()
        .grow()
        .shrink(1)
        .min_w(gui::px(0))
        .overflow_hidden()
        .whitespace_nowrap()
        .text_ellipsis();
}

gui::Svg icon(std::string path, float size) {
    return gui::svg().path(std::move(path)).size(gui::px(size)).flex_none();
}

gui::AnyElement tooltip_card(gui::App& app, std::string title, std::optional<std::string> keys) {
    auto card = gui::div()
                    .role(gui::Role::Tooltip)
                    .label(title)
                    .flex_row()
                    .items_center()
                    .gap(gui::px(8))
                    .p_x(gui::px(8))
                    .p_y(gui::px(4))
                    .rounded(6)
                    .bg(theme_color(app, "tooltip.background"))
                    .text_color(theme_color(app, "tooltip.foreground"))
                    .text_size(gui::px(12))
                    .line_height(gui::px(16))
                    .whitespace_nowrap()
                    .child(gui::div().child_text(std::move(title)));
    if (keys) std::move(card).child(gui::div().opacity(0.7f).child_text(std::move(*keys)));
    return std::move(card).into_element();
}

}  // namespace gui_kit
