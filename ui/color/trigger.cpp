#include "ui/color/trigger.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "texts/colour_picker_catalogue.hpp"
#include "ui/color_math.hpp"
#include "ui/decoration.hpp"

namespace ui::color {

std::string trigger_label(const std::optional<Rgb24>& color) {
    if (color) return "#" + format_hex_color(*color);
    return std::string(texts::current_texts<texts::ColourPickerCatalogue>().custom_colour);
}

gui::AnyElement Trigger::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Trigger::render(gui::Window& window, gui::App& app) {
    return color_trigger_render(std::move(*this), window, app);
}

gui::AnyElement color_trigger_render(Trigger trigger, gui::Window&, gui::App& app) {
    const std::string label = trigger_label(trigger.color);
    const gui::Rgba muted = gui_kit::theme_color(app, "muted.foreground");
    auto swatch = gui::div().size(gui::px(14)).rounded(9999).border(1).border_color(muted.scale_alpha(0.35f));
    if (trigger.color) {
        const Hsla hsl =
            to_hsla({trigger.color->r / 255.0f, trigger.color->g / 255.0f, trigger.color->b / 255.0f, 1});
        std::move(swatch).bg(gui::hsla(hsl.h, hsl.s, hsl.l, 1));
    } else {
        std::move(swatch).bg(
            gui::LinearGradient{135, gui::hsla(0.12f, 0.95f, 0.55f, 1), gui::hsla(0.75f, 0.80f, 0.55f, 1)});
    }
    auto ring =
        gui::div()
            .id(gui::ElementId(trigger.id))
            .role(gui::Role::Button)
            .label(label)
            .selected(trigger.selected)
            .disabled(!trigger.enabled)
            .size(gui::px(22))
            .flex_none()
            .flex()
            .items_center()
            .justify_center()
            .rounded(9999)
            .border(2)
            .border_color(trigger.selected ? gui_kit::theme_color(app, "foreground") : gui::Rgba{0, 0, 0, 0});
    if (trigger.enabled) {
        std::move(ring).cursor_pointer();
    } else {
        std::move(ring).opacity(0.35f);
    }
    if (!trigger.selected) {
        std::move(ring).tooltip(
            [label](gui::Window&, gui::App& app) { return gui_kit::tooltip_card(app, label); });
    }
    return std::move(ring).child(decoration(std::move(swatch))).into_element();
}

}  // namespace ui::color
