#include "ui/components/section.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/theme.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::section {

gui::AnyElement HelpSection::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement HelpSection::render(gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::FocusHandle focus = keyed_focus_handle(id, window, app);
    const bool focused = focus.is_focused(window);
    auto heading = gui::div()
                       .id(id)
                       .role(gui::Role::Heading)
                       .label(title)
                       .description(body)
                       .track_focus(focus)
                       .rounded(4)
                       .text_size(gui::px(12))
                       .font_weight(600)
                       .text_color(gui_kit::theme_color(app, "foreground"))
                       .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
                       .tooltip(tooltip::tip_tooltip({title, body}))
                       // Taken before the heading's own press handling, so a click leaves the focus.
                       .on_mouse_down(
                           gui::MouseButton::Left,
                           [](const gui::MouseDownEvent&, gui::Window& w, gui::App&) { w.prevent_default(); },
                           gui::DispatchPhase::Capture)
                       .child_text(title);
    auto column = gui::div()
                      .flex_col()
                      .min_w(gui::px(0))
                      .padding({gui::px(12), gui::px(16), gui::px(12), gui::px(16)})
                      .gap(gui::px(8))
                      .border_widths({0, 0, 1, 0})
                      .border_color(gui_kit::theme_color(app, "border"))
                      .child(std::move(heading));
    if (focused) {
        std::move(column).child(
            apply_text_preset(gui::div(), text_12_16_400).text_color(palette.muted).child_text(body));
    }
    return std::move(column).children(std::move(children)).into_element();
}

}  // namespace ui::components::section
