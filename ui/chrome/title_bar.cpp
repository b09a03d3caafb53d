#include "ui/chrome/title_bar.hpp"

#include <cmath>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/theme.hpp"
#include "ui/chrome/menu_strip.hpp"

namespace ui::chrome {

gui::AnyElement TitleBar::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement TitleBar::render(gui::Window& window, gui::App& app) {
    return title_bar_render(std::move(*this), window, app);
}

gui::AnyElement title_bar_render(TitleBar bar, gui::Window& window, gui::App& app) {
    const auto armed = window.use_keyed_state<ArmedPoint>("title-bar-armed", [] { return ArmedPoint{}; });
    const auto empty =
        window.use_keyed_state<EmptyPress>("title-bar-empty-press", [] { return EmptyPress{}; });

    auto leading = gui::div().id("title-bar-leading").flex_row().items_center().gap(gui::px(4)).occlude();
    if (bar.show_menu_strip) std::move(leading).child(MenuStrip{bar.compact_menu_strip});
    std::move(leading).children(std::move(bar.leading));

    auto center =
        gui::div().flex().flex_row().items_center().justify_center().p_x(gui::px(12)).h(gui::percent(100));
    if (bar.fixed_center) {
        std::move(center).shrink(0);
    } else {
        std::move(center).shrink(1).min_w(gui::px(0));
    }
    if (bar.center) std::move(center).child(std::move(*bar.center));

    components::overflow::OverflowRow trailing{std::move(bar.trailing), "title-bar-trailing"};
    trailing.end_x = window.viewport_size().width - 10;
    trailing.gap = 4;
    trailing.reserved_width = 0;
    trailing.blocks_mouse = true;
    trailing.start_aligned = false;

    auto drag_area = gui::div()
                         .id("title-bar-drag")
                         .flex_row()
                         .items_center()
                         .grow(1)
                         .shrink(1)
                         .basis(gui::percent(0))
                         .min_w(gui::px(0))
                         .h(gui::percent(100))
                         .padding({gui::px(0), gui::px(10), gui::px(0),
                                   gui::px(window.is_fullscreen() ? 8 : window_buttons_width)})
                         // The leading group takes the width its content needs (the menu strip and the
                         // document's name do not fit half of a window), the trailing row what is left
                         // over; free width is shared by the two as before.
                         .child(gui::div()
                                    .flex_row()
                                    .items_center()
                                    .grow(1)
                                    .shrink(1)
                                    .basis(gui::auto_length)
                                    .min_w(gui::px(0))
                                    .h(gui::percent(100))
                                    .child(std::move(leading).min_w(gui::px(0))))
                         .child(std::move(center))
                         .child(std::move(trailing));

    const gui::Rgba background =
        bar.transparent ? gui::Rgba{0, 0, 0, 0} : gui_kit::theme_color(app, "title_bar.background");
    return gui::div()
        .id("title-bar")
        .flex_row()
        .w(gui::percent(100))
        .h(gui::px(title_bar_height))
        .flex_none()
        .bg(background)
        .border_widths({0, 0, 1, 0})
        .border_color(gui_kit::theme_color(app, "title_bar.border"))
        .on_mouse_down(gui::MouseButton::Left,
                       [armed, empty](const gui::MouseDownEvent& e, gui::Window& w, gui::App&) {
                           const bool claimed = w.default_prevented();
                           armed->point = claimed ? std::nullopt : std::optional(e.position);
                           empty->value = !claimed;
                       })
        .on_mouse_up(gui::MouseButton::Left,
                     [armed](const gui::MouseUpEvent&, gui::Window&, gui::App&) { armed->point.reset(); })
        .on_mouse_move([armed](const gui::MouseMoveEvent& e, gui::Window& w, gui::App&) {
            if (e.pressed_button != gui::MouseButton::Left) {
                armed->point.reset();
                return;
            }
            if (!armed->point) return;
            const gui::Point d = e.position - *armed->point;
            if (std::hypot(d.x, d.y) < window_move_distance) return;
            const gui::Point grab = *armed->point;
            armed->point.reset();
            if (w.active_drag()) w.cancel_drag();
            w.start_window_move(grab);
        })
        .on_click([empty](const gui::ClickEvent& e, gui::Window& w, gui::App&) {
            if (!e.from_keyboard && e.click_count == 2 && empty->value) w.title_bar_double_click();
        })
        .child(std::move(drag_area))
        .into_element();
}

}  // namespace ui::chrome
