#include "quirel_app/editor/inspector/colour_chooser.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "quirel_app/editor/design/swatch_controls.hpp"
#include "quirel_app/editor/inspector/swatch_look.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/areas/inspector_object.hpp"
#include "ui/color/custom_color.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

constexpr float kChip = 20;

gui::Div tipped(gui::Div chip, std::string tip) {
    return std::move(chip).tooltip(
        [tip = std::move(tip)](gui::Window&, gui::App& a) { return widgets::text_tooltip(a, tip); });
}

}  // namespace

gui::AnyElement colour_chooser(std::string prefix, const std::optional<model::Paint>& current,
                               const model::Document& document, std::vector<model::Id> items,
                               PaintTarget target, gui::WeakEntity<Editor> editor, gui::App& app) {
    const texts::InspectorObjectTexts& text = texts::current_texts<texts::InspectorObjectTexts>();
    const bool none = !current || std::holds_alternative<model::NoPaint>(*current);
    const model::Solid* solid = current ? std::get_if<model::Solid>(&*current) : nullptr;
    const model::SwatchRef* chosen = solid ? std::get_if<model::SwatchRef>(&solid->color) : nullptr;

    auto row = gui::div().flex_row().flex_wrap().items_center().gap(gui::px(4));
    if (target == PaintTarget::Fill || target == PaintTarget::Stroke) {
        auto chip = widgets::swatch_chip(gui::ElementId(prefix + "-none"), std::nullopt, kChip, none, app)
                        .on_click(design::on_no_colour_chip(editor, items, target));
        std::move(row).child(tipped(std::move(chip), std::string(text.inspobj_no_colour)));
    }
    for (const model::Swatch* swatch : book_swatches(document.swatches)) {
        auto chip =
            widgets::swatch_chip(gui::ElementId(prefix + "-" + std::to_string(swatch->id)),
                                 screen_colour(swatch->color), kChip, chosen && chosen->id == swatch->id, app)
                .on_click(design::on_colour_chip(editor, items, target, swatch->id));
        std::move(row).child(tipped(std::move(chip), swatch->name));
    }
    // The picker starts from the colour shown now; a gradient or no colour starts it on white.
    const ui::color::Rgb24 start =
        solid ? screen_rgb(model::resolve_swatch_color(document.swatches, solid->color))
              : ui::color::Rgb24{255, 255, 255};
    auto chosen_colour = design::custom_colour_chosen(std::move(editor), std::move(items), target);
    std::move(row).child(ui::color::CustomColor{
        .on_change = std::make_shared<const std::function<void(ui::color::Rgb24, gui::Window&, gui::App&)>>(
            [chosen_colour = std::move(chosen_colour)](ui::color::Rgb24 rgb, gui::Window& w, gui::App& a) {
                chosen_colour(rgb.r, rgb.g, rgb.b, w, a);
            }),
        .id = prefix + "-other",
        .color = start,
        .gradient_trigger = true});
    return std::move(row).into_element();
}

}  // namespace quirel_app::editor::inspector
