#include <string>
#include <utility>
#include <variant>

#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/inspector/colour_chooser.hpp"
#include "quirel_app/editor/inspector/object_groups.hpp"
#include "quirel_app/editor/inspector/object_rows.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_object.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

bool has_corners(const model::Item& item) {
    if (const auto* shape = std::get_if<model::Shape>(&item.kind))
        return std::holds_alternative<model::Rectangle>(*shape);
    return !std::holds_alternative<model::Group>(item.kind);
}

}  // namespace

std::vector<gui::AnyElement> outline_group(const ObjectShown& shown, gui::App& app) {
    const texts::InspectorObjectTexts& text = texts::current_texts<texts::InspectorObjectTexts>();
    const layout::compose::ResolvedStroke& stroke = shown.look.stroke;
    std::vector<gui::AnyElement> rows;
    rows.push_back(
        widgets::labeled_element_row(std::string(text.inspobj_outline),
                                     colour_chooser("obj-stroke", stroke.paint, shown.state.layout, shown.ids,
                                                    PaintTarget::Stroke, shown.editor, app),
                                     app));
    rows.push_back(
        widgets::labeled_num_row(std::string(text.inspobj_outline_width),
                                 plain_number("obj-stroke-w", stroke.width, "pt", 2,
                                              design::stroke_width_changed(shown.editor, shown.ids)),
                                 app));
    rows.push_back(widgets::labeled_element_row(
        std::string(text.inspobj_outline_type),
        option_row(widgets::OptionSet::object_2, static_cast<std::uint8_t>(stroke.dash),
                   options::obj_dash_chosen(shown.editor), app),
        app));
    if (is_line(shown.item)) {
        // The bar end is not offered, so a bar raises no segment.
        rows.push_back(widgets::labeled_element_row(
            std::string(text.inspobj_arrow_start),
            option_row(widgets::OptionSet::object_3, static_cast<std::uint8_t>(stroke.start),
                       options::obj_arrow_chosen(shown.editor, false), app, "obj-arrow-start"),
            app));
        rows.push_back(widgets::labeled_element_row(
            std::string(text.inspobj_arrow_end),
            option_row(widgets::OptionSet::object_3, static_cast<std::uint8_t>(stroke.end),
                       options::obj_arrow_chosen(shown.editor, true), app, "obj-arrow-end"),
            app));
    }
    if (has_corners(shown.item))
        rows.push_back(widgets::labeled_num_row(
            std::string(text.inspobj_round_corners),
            length_number("obj-corner", shown.look.corner_radius, shown.unit,
                          design::corner_radius_changed(shown.editor, shown.unit, shown.ids)),
            app));
    return rows;
}

}  // namespace quirel_app::editor::inspector
