#include "ui/components/menu.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "ui/components/kbd.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::menu {

gui::AnyElement Menu::render(gui::Window& window, gui::App& app) {
    return menu_render(std::move(*this), window, app);
}

gui::AnyElement menu_element(std::vector<MenuEntry> entries) {
    return gui::component(Menu{std::move(entries)});
}

gui::AnyElement menu_render(Menu menu, gui::Window&, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    auto column = gui::div().flex_col().min_w(gui::px(200)).max_w(gui::px(360));
    for (const MenuEntry& entry : menu.entries) std::move(column).child(menu_entry_element(entry, palette));
    return std::move(column).into_element();
}

gui::AnyElement menu_popover_panel(std::vector<MenuEntry> entries, const gui_kit::PopoverHandle& handle,
                                   gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    return gui::div()
        .track_focus(handle.focus)
        .p(gui::px(4))
        .rounded(8)
        .bg(palette.card)
        .shadow(floating_shadows(palette.dark))
        .child(menu_element(std::move(entries)))
        .into_element();
}

gui::AnyElement menu_entry_element(const MenuEntry& entry, const UiPalette& palette) {
    const auto* item = std::get_if<MenuItem>(&entry);
    if (!item) {
        return gui::div()
            .h(gui::px(1))
            .margin({gui::px(4), gui::px(0), gui::px(4), gui::px(0)})
            .bg(palette.border)
            .into_element();
    }
    auto row = gui::div()
                   .id(item->key)
                   .role(gui::Role::MenuItem)
                   .label(item->label)
                   .disabled(item->disabled)
                   .h(gui::px(32))
                   .p_x(gui::px(8))
                   .flex_row()
                   .items_center()
                   .gap(gui::px(10))
                   .rounded(6)
                   .text_color(item->danger ? palette.danger : palette.text);
    row = apply_text_preset(std::move(row), text_13_18_400);
    if (item->disabled) {
        std::move(row).opacity(0.4f);
    } else {
        std::move(row)
            .cursor_pointer()
            .hover(gui::style().bg(palette.hover))
            .active(gui::style().bg(palette.pressed))
            .on_mouse_down(gui::MouseButton::Left,
                           [](const gui::MouseDownEvent&, gui::Window& w, gui::App&) { w.prevent_default(); })
            .on_click([action = item->action](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                if (action && *action) (*action)(w, app);
            });
    }
    auto slot =
        gui::div().w(gui::px(16)).flex_none().text_color(item->danger ? palette.danger : palette.muted);
    if (item->icon) {
        if (auto path = gui_kit::icon_path(*item->icon)) std::move(slot).child(gui_kit::icon(*path, 16));
    }
    std::move(row)
        .child(std::move(slot))
        .child(gui::div()
                   .grow(1)
                   .shrink(1)
                   .basis(gui::percent(0))
                   .min_w(gui::px(0))
                   .flex_row()
                   .child(fit::FitLabel{std::nullopt, "label", item->label}));
    if (item->shortcut) {
        std::move(row).child(
            gui::div().flex_none().child(kbd::Kbd{keystroke_symbols(*item->shortcut), std::nullopt}));
    }
    return std::move(row).into_element();
}

}  // namespace ui::components::menu
