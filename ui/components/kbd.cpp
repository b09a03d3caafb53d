#include "ui/components/kbd.hpp"

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/keystroke.hpp"
#include "gui/view.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui {

std::string keystroke_symbols(std::string_view keystroke) {
    std::string_view modifiers;
    std::string_view key;
    if (keystroke.size() >= 2 && keystroke.ends_with("--")) {
        modifiers = keystroke.substr(0, keystroke.size() - 2);
        key = "-";
    } else if (keystroke == "-") {
        key = "-";
    } else if (const auto dash = keystroke.rfind('-'); dash != std::string_view::npos) {
        modifiers = keystroke.substr(0, dash);
        key = keystroke.substr(dash + 1);
    } else {
        key = keystroke;
    }
    bool control = false, alt = false, shift = false;
    while (!modifiers.empty()) {
        const auto dash = modifiers.find('-');
        const std::string_view piece = modifiers.substr(0, dash);
        if (piece == "ctrl" || piece == "cmd" || piece == "secondary") {
            control = true;
        } else if (piece == "alt") {
            alt = true;
        } else if (piece == "shift") {
            shift = true;
        }
        if (dash == std::string_view::npos) break;
        modifiers.remove_prefix(dash + 1);
    }
    return gui::key_label(control, alt, shift, key);
}

}  // namespace ui

namespace ui::components::kbd {

gui::AnyElement Kbd::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Kbd::render(gui::Window&, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const gui::Rgba fill = color ? color->scale_alpha(0.2f) : palette.subtle;
    // The fill is painted rather than a box's background, so that a key cap inside a button or a
    // row does not take the pointer from it.
    auto backdrop = gui::canvas<bool>(nullptr,
                                      [fill](gui::Bounds bounds, bool&, gui::Window& w, gui::App&) {
                                          w.paint_quad(gui::Quad{bounds, fill, {}, {}, {4, 4, 4, 4}});
                                      })
                        .absolute()
                        .size_full();
    auto cap = gui::div()
                   .relative()
                   .flex_none()
                   .h(gui::px(18))
                   .p_x(gui::px(5))
                   .flex_row()
                   .items_center()
                   .rounded(4)
                   .text_color(color ? *color : palette.secondary_text)
                   .child(std::move(backdrop));
    return apply_text_preset(std::move(cap), {12, 18, 500}).child_text(std::move(label)).into_element();
}

}  // namespace ui::components::kbd
