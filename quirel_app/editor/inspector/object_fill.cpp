#include <string>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "quirel_app/editor/design/gradient_controls.hpp"
#include "quirel_app/editor/inspector/colour_chooser.hpp"
#include "quirel_app/editor/inspector/object_groups.hpp"
#include "quirel_app/editor/inspector/object_rows.hpp"
#include "quirel_app/editor/look/screen_colours.hpp"
#include "quirel_app/editor/widgets/colour_rows.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_object.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

// A gradient end as the chooser shows it: the stop's colour at full strength, nothing without stops.
std::optional<model::Paint> stop_paint(const model::Gradient& gradient, bool last) {
    if (gradient.stops.empty()) return std::nullopt;
    return model::Solid{last ? gradient.stops.back().color : gradient.stops.front().color, 1.0f};
}

// The saved chips hand a plain or an Option click to the chip's closure.
widgets::RowAction saved_click(design::Click click, bool option) {
    return [click = std::move(click), option](std::size_t, gui::Window& window, gui::App& app) {
        gui::ClickEvent event;
        event.modifiers.alt = option;
        click(event, window, app);
    };
}

gui::AnyElement saved_row(const ObjectShown& shown, const model::Paint& fill, gui::App& app) {
    const texts::InspectorObjectTexts& text = texts::current_texts<texts::InspectorObjectTexts>();
    auto row = gui::div().flex_row().flex_wrap().gap(gui::px(4));
    const std::vector<doc_format::Saved> saved = saved_gradients(shown.state.layout);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const design::Click click =
            design::on_saved_gradient_chip(shown.editor, shown.ids, saved[i].paint, i);
        std::move(row).child(widgets::saved_gradient_row(saved[i], i, fill, saved_click(click, false),
                                                         saved_click(click, true), app));
    }
    const design::Click save = design::on_gradient_save(shown.editor, fill);
    std::move(row).child(
        gui_kit::button("gradient-save")
            .icon("icons/plus.svg")
            .label(std::string(text.inspobj_save_gradient))
            .on_click([save](gui::Window& window, gui::App& a) { save(gui::ClickEvent{}, window, a); }));
    return std::move(row).into_element();
}

}  // namespace

std::vector<gui::AnyElement> fill_group(const ObjectShown& shown, gui::App& app) {
    const texts::InspectorObjectTexts& text = texts::current_texts<texts::InspectorObjectTexts>();
    const model::Document& document = shown.state.layout;
    const std::optional<model::Paint>& fill = shown.look.fill;
    const model::Solid* solid = fill ? std::get_if<model::Solid>(&*fill) : nullptr;
    const model::Gradient* gradient = fill ? std::get_if<model::Gradient>(&*fill) : nullptr;

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_element_row(
        std::string(text.inspobj_fill),
        colour_chooser("obj-fill", fill, document, shown.ids, PaintTarget::Fill, shown.editor, app), app));
    rows.push_back(widgets::labeled_element_row(std::string(text.inspobj_fill_type),
                                                option_row(widgets::OptionSet::object_4, gradient ? 1 : 0,
                                                           options::obj_fill_kind_chosen(shown.editor), app),
                                                app));
    if (solid)
        rows.push_back(widgets::labeled_num_row(
            std::string(text.inspobj_strength),
            plain_number(
                "obj-tint", solid->tint * 100.0, "%", 0, design::fill_tint_changed(shown.editor, shown.ids),
                std::pair{std::string(text.inspobj_strength), std::string(text.inspobj_strength_tip)}),
            app));
    if (!gradient) return rows;

    rows.push_back(widgets::labeled_element_row(
        std::string(text.inspobj_gradient_shape),
        option_row(widgets::OptionSet::object_1, static_cast<std::uint8_t>(gradient->kind),
                   options::obj_gradient_shape_chosen(shown.editor), app),
        app));
    rows.push_back(
        widgets::labeled_element_row(std::string(text.inspobj_start_colour),
                                     colour_chooser("obj-grad-from", stop_paint(*gradient, false), document,
                                                    shown.ids, PaintTarget::GradientFrom, shown.editor, app),
                                     app));
    rows.push_back(
        widgets::labeled_element_row(std::string(text.inspobj_end_colour),
                                     colour_chooser("obj-grad-to", stop_paint(*gradient, true), document,
                                                    shown.ids, PaintTarget::GradientTo, shown.editor, app),
                                     app));
    rows.push_back(
        widgets::labeled_element_row(std::string(text.inspobj_saved), saved_row(shown, *fill, app), app));
    if (gradient->kind == model::GradientKind::Linear)
        rows.push_back(
            widgets::labeled_num_row(std::string(text.inspobj_angle),
                                     plain_number("obj-gradient-angle", gradient->angle, "°", 0,
                                                  design::gradient_angle_changed(shown.editor, shown.ids)),
                                     app));
    return rows;
}

}  // namespace quirel_app::editor::inspector
