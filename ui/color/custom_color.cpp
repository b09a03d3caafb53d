#include "ui/color/custom_color.hpp"

#include <fmt/format.h>

#include "gui/view.hpp"
#include "ui/color/trigger.hpp"

namespace ui::color {
namespace {

struct PickerCell {
    gui::Entity<ColorPicker> picker;
};

}  // namespace

gui::AnyElement CustomColor::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement CustomColor::render(gui::Window& window, gui::App& app) {
    return custom_color_render(std::move(*this), window, app);
}

gui::AnyElement custom_color_render(CustomColor control, gui::Window& window, gui::App& app) {
    Trigger trigger{control.id, control.gradient_trigger ? std::nullopt : std::optional<Rgb24>(control.color),
                    false, control.enabled};
    if (!control.enabled) return color_trigger_render(std::move(trigger), window, app);

    const gui::Entity<ColorPicker> picker =
        window
            .use_keyed_state<PickerCell>(gui::ElementId(control.id),
                                         [&] { return PickerCell{new_color_picker(app)}; })
            ->picker;
    const bool open = picker.update(app, [&](ColorPicker& p, gui::Context<ColorPicker>& cx) {
        p.set_on_apply(control.on_change);
        if (control.open_now && !p.open) p.open_with_color(control.color, cx);
        return p.open;
    });

    return gui_kit::popover(fmt::format("{}-popover", control.id))
        .anchor(control.anchor)
        .open(open)
        .trigger([trigger](bool is_open, gui::Window& w, gui::App& a) {
            Trigger shown = trigger;
            shown.selected = shown.selected || is_open;
            return color_trigger_render(std::move(shown), w, a);
        })
        .content([picker](const gui_kit::PopoverHandle&, gui::Window&, gui::App&) {
            return gui::AnyView(picker).into_element();
        })
        .on_open_change([weak = picker.downgrade(), color = control.color](bool opening, gui::Window&,
                                                                           gui::App& a) {
            (void)weak.update(
                a, [&](ColorPicker& p, gui::Context<ColorPicker>& cx) { p.set_open(opening, color, cx); });
        })
        .into_element();
}

}  // namespace ui::color
