#include "quirel_app/editor/widgets/colour_rows.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/button.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "texts/areas/sheet_rows.hpp"

namespace quirel_app::editor::widgets {
namespace {

namespace model = layout::model;

constexpr const char* slot_prefixes[] = {"extras-above-colour", "extras-below-colour",
                                         "extras-border-colour"};

gui::AnyElement colour_chip(const ColourChoice& choice, std::size_t position, std::string_view prefix,
                            const std::optional<model::ColorRef>& current, ColourAction on_pick,
                            gui::App& app) {
    const bool selected = current && same_colour_ref(*current, choice.colour);
    return swatch_chip_fixed(std::string(prefix), static_cast<std::int64_t>(position), choice.screen,
                             selected, app)
        .role(gui::Role::Button)
        .on_click([on_pick = std::move(on_pick), colour = choice.colour](const gui::ClickEvent&,
                                                                         gui::Window& w, gui::App& a) {
            if (on_pick) on_pick(colour, w, a);
        })
        .into_element();
}

}  // namespace

bool same_colour_ref(const model::ColorRef& a, const model::ColorRef& b) {
    if (a.index() != b.index()) return false;
    if (const auto* swatch = std::get_if<model::SwatchRef>(&a))
        return swatch->id == std::get<model::SwatchRef>(b).id;
    return model::eq_color(std::get<model::Color>(a), std::get<model::Color>(b));
}

gui::AnyElement extras_colour_row(const ColourChoice& choice, std::size_t position, ExtrasSlot slot,
                                  const std::optional<model::ColorRef>& current, ColourAction on_pick,
                                  gui::App& app) {
    return colour_chip(choice, position, slot_prefixes[static_cast<std::size_t>(slot)], current,
                       std::move(on_pick), app);
}

gui::AnyElement para_extras_colour_row(const ColourChoice& choice, std::size_t position,
                                       const std::optional<model::ColorRef>& current, ColourAction on_pick,
                                       gui::App& app) {
    return colour_chip(choice, position, "extras-shading-colour", current, std::move(on_pick), app);
}

void pick_extras_colour(std::optional<model::ParaRule>& rule, ExtrasSlot slot,
                        const model::ColorRef& colour) {
    if (!rule)
        rule = model::ParaRule{
            .on = false, .color = {}, .weight = 1.0, .offset = slot == ExtrasSlot::border ? 4.0 : 2.0};
    rule->color = colour;
}

bool same_gradient(const model::Paint& a, const model::Paint& b) {
    const auto* x = std::get_if<model::Gradient>(&a);
    const auto* y = std::get_if<model::Gradient>(&b);
    if (!x || !y) return false;
    return x->angle == y->angle && x->kind == y->kind &&
           std::ranges::equal(x->stops, y->stops,
                              [](const model::GradientStop& s, const model::GradientStop& t) {
                                  return s.at == t.at && same_colour_ref(s.color, t.color);
                              });
}

namespace {

// Whether the press that ends in the button's click was an Alt-click, kept across the frames of the
// press under the chip's id.
struct AltClick {
    bool pressed = false;
    bool alt = false;
};

struct SavedGradientChip {
    std::string id;
    std::string name;
    bool selected = false;
    std::size_t position = 0;
    RowAction on_fill;
    RowAction on_remove;

    gui::AnyElement render(gui::Window& window, gui::App&) {
        const auto press =
            window.use_keyed_state<AltClick>(gui::ElementId(id + "-alt"), [] { return AltClick{}; });
        // The kit button's click carries no modifiers and its fill hides what lies beneath it from the
        // pointer, so a clear layer above it watches the press; a keyboard press always fills.
        auto watch = gui::div()
                         .absolute()
                         .inset(gui::px(0))
                         .on_mouse_down(gui::MouseButton::Left,
                                        [press](const gui::MouseDownEvent&, gui::Window&, gui::App&) {
                                            *press = {.pressed = true, .alt = false};
                                        })
                         .on_mouse_up(gui::MouseButton::Left, [press](const gui::MouseUpEvent& up,
                                                                      gui::Window&, gui::App&) {
                             press->alt = press->pressed && up.modifiers.alt && up.click_count == 1;
                             press->pressed = false;
                         });
        auto button =
            gui_kit::button(id)
                .label(name)
                .selected(selected)
                .tooltip(
                    std::string(texts::current_texts<texts::SheetRowsTexts>().sheet_row_saved_gradient_tip))
                .on_click([press, position = position, on_fill = std::move(on_fill),
                           on_remove = std::move(on_remove)](gui::Window& w, gui::App& a) {
                    const RowAction& action = std::exchange(press->alt, false) ? on_remove : on_fill;
                    if (action) action(position, w, a);
                });
        return gui::div()
            .relative()
            .flex_none()
            .child(std::move(button))
            .child(std::move(watch))
            .into_element();
    }
};

}  // namespace

gui::AnyElement saved_gradient_row(const doc_format::Saved& gradient, std::size_t position,
                                   const std::optional<model::Paint>& current_fill, RowAction on_fill,
                                   RowAction on_remove, gui::App&) {
    return gui::component(SavedGradientChip{
        .id = indexed_id("gradient-saved", static_cast<std::int64_t>(position)).name(),
        .name = gradient.name,
        .selected = current_fill && same_gradient(gradient.paint, *current_fill),
        .position = position,
        .on_fill = std::move(on_fill),
        .on_remove = std::move(on_remove),
    });
}

}  // namespace quirel_app::editor::widgets
