#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/design/value_rows.hpp"
#include "quirel_app/editor/inspector/colour_chooser.hpp"
#include "quirel_app/editor/inspector/object_groups.hpp"
#include "quirel_app/editor/inspector/object_rows.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/areas/inspector_object.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

using texts::InspectorObjectTexts;

// A switch with its explanation as the tooltip.
gui::AnyElement tipped_switch(std::string id, bool on, std::string_view label, std::string_view tip,
                              design::Toggle toggle) {
    return gui::div()
        .id(gui::ElementId(id + "-tip"))
        .child(gui_kit::switch_toggle(id, on, std::string(label), std::move(toggle)))
        .tooltip([title = std::string(label), tip = std::string(tip)](gui::Window&, gui::App& app) {
            return widgets::text_tooltip(app, title, std::nullopt, tip);
        })
        .into_element();
}

gui::AnyElement num_row(design::NumRow row, gui::App& app) {
    return widgets::labeled_num_row(std::move(row.label), std::move(row.field), app);
}

gui::AnyElement shadow_group(const ObjectShown& shown, gui::App& app) {
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    const std::optional<model::Shadow>& shadow = shown.look.shadow;
    auto group = gui::div().flex_col().gap(gui::px(6));
    std::move(group).child(tipped_switch("obj-shadow", shadow.has_value(), text.inspobj_shadow,
                                         text.inspobj_shadow_tip,
                                         design::shadow_toggled(shown.editor, shown.ids)));
    if (!shadow) return std::move(group).into_element();
    using items::ShadowField;
    const auto length = [&](std::string id, double value, std::string_view label, ShadowField field) {
        return num_row(design::object_field_row(shown.ids, shown.unit, std::move(id), value,
                                                std::string(label), std::nullopt, field, shown.editor),
                       app);
    };
    std::move(group)
        .child(length("shadow-x", shadow->x, text.inspobj_across, ShadowField::X))
        .child(length("shadow-y", shadow->y, text.inspobj_down, ShadowField::Y))
        .child(length("shadow-blur", shadow->blur, text.inspobj_softness, ShadowField::Blur))
        .child(num_row(design::object_field_row(shown.ids, shown.unit, "shadow-opacity",
                                                shadow->opacity * 100.0, std::string(text.inspobj_strength),
                                                '%', ShadowField::Opacity, shown.editor),
                       app))
        .child(widgets::labeled_element_row(
            std::string(text.inspobj_shadow_colour),
            colour_chooser("shadow-colour", model::Paint(model::Solid{shadow->color, 1.0f}),
                           shown.state.layout, shown.ids, PaintTarget::ShadowColour, shown.editor, app),
            app));
    return std::move(group).into_element();
}

gui::AnyElement soft_and_fade_group(const ObjectShown& shown, gui::App& app) {
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    const double feather = shown.look.feather;
    const std::optional<layout::compose::ResolvedFade>& fade = shown.look.fade;
    auto group = gui::div().flex_col().gap(gui::px(6));
    std::move(group).child(tipped_switch("obj-soft", feather > 0, text.inspobj_soft_edges,
                                         text.inspobj_soft_tip,
                                         design::soft_edges_toggled(shown.editor, shown.ids)));
    if (feather > 0)
        std::move(group).child(widgets::labeled_num_row(
            std::string(text.inspobj_how_far_in),
            length_number("soft-width", feather, shown.unit,
                          design::soft_width_changed(shown.editor, shown.unit, shown.ids)),
            app));
    std::move(group).child(tipped_switch("obj-fade", fade.has_value(), text.inspobj_fade_across,
                                         text.inspobj_fade_tip,
                                         design::fade_toggled(shown.editor, shown.ids)));
    if (fade) {
        const auto row = [&](std::string id, std::string_view label, double value, std::string suffix,
                             document::FadeSetter setter) {
            return num_row(design::object_text_row(shown.ids, std::move(id), std::string(label), value,
                                                   std::move(suffix), std::move(setter), shown.editor),
                           app);
        };
        std::move(group)
            .child(row("fade-start", text.inspobj_fade_start, fade->start * 100.0, "%",
                       &document::set_fade_start))
            .child(row("fade-end", text.inspobj_fade_end, fade->end * 100.0, "%", &document::set_fade_end))
            .child(row("fade-angle", text.inspobj_direction, fade->angle, "°", &document::set_fade_angle));
    }
    return std::move(group).into_element();
}

}  // namespace

std::vector<gui::AnyElement> effects_group(const ObjectShown& shown, gui::App& app) {
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_num_row(std::string(text.inspobj_see_through),
                                            plain_number("obj-opacity", shown.look.opacity * 100.0, "%", 0,
                                                         design::opacity_changed(shown.editor, shown.ids)),
                                            app));
    if (shown.advanced)
        rows.push_back(widgets::labeled_dropdown_row(
            std::string(text.inspobj_blend),
            gui_kit::Button("obj-blend")
                .label(std::string(design::blend_mode_name(shown.look.blend)))
                .dropdown_menu([editor = shown.editor, ids = shown.ids](gui::Window&, gui::App&) {
                    return design::blend_menu(editor, ids);
                }),
            app));
    rows.push_back(shadow_group(shown, app));
    rows.push_back(soft_and_fade_group(shown, app));
    return rows;
}

}  // namespace quirel_app::editor::inspector
