#include "quirel_app/editor/bars/geometry_fields.hpp"

#include <cmath>
#include <string>

#include "gui/div.hpp"
#include "layout/model/item_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/geometry_edits.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/areas/bars.hpp"
#include "texts/areas/controls.hpp"

namespace quirel_app::editor::bars {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Two to a row leave a little under half the column each, for the gap between them.
gui::Length field_width(GeometryFit fit, float one_row) {
    return fit == GeometryFit::OneRow ? gui::px(one_row) : gui::percent(48);
}

gui::AnyElement sized(gui::Length width, gui::AnyElement field) {
    return gui::div().w(width).flex_none().child(std::move(field)).into_element();
}

}  // namespace

double turn_degrees(const layout::model::Item& item) {
    return std::atan2(-item.transform.b, item.transform.a) * kDegreesPerRadian;
}

gui::AnyElement geometry_fields(Editor& editor, const layout::model::Item& item, GeometryFit fit,
                                gui::Window&, EditorContext& cx) {
    const doc_format::DocumentState* state = view_document(editor);
    const doc_format::Units units = state ? state->settings->units : doc_format::Units::Millimetres;
    const double per_unit = points_per_unit(units);
    const geometry::Rect box = layout::model::item_extent(item);
    const auto& t = texts::current_texts<texts::BarsTexts>();
    const auto weak = cx.weak_entity();
    const layout::model::Id id = item.id;

    const auto field = [&](std::string name, std::string label, double points) {
        widgets::NumField f;
        f.value = points / per_unit;
        f.id = name;
        f.prefix = std::move(label);
        f.suffix = std::string(units_label(units));
        f.decimals = units_decimals(units);
        f.on_change = [weak, id, name, per_unit](double value, gui::Window& w, gui::App& app) {
            (void)update_editor(weak, w, app, [&](Editor& e, gui::Window& win, EditorContext& c) {
                set_object_geometry(e, win, c, id, name, value * per_unit);
            });
        };
        return sized(field_width(fit, 96), std::move(f).into_element());
    };

    widgets::NumField turn;
    turn.value = turn_degrees(item);
    turn.id = "geo-rot";
    turn.prefix = "\u00B0";
    turn.decimals = 1;
    turn.on_change = [weak](double value, gui::Window& w, gui::App& app) {
        (void)update_editor(weak, w, app, [&](Editor& e, gui::Window& win, EditorContext& c) {
            set_object_turn(e, win, c, value);
        });
    };

    auto row = gui::div().flex_row().items_center().gap(gui::px(6));
    if (fit == GeometryFit::TwoColumns) std::move(row).flex_wrap();
    return std::move(row)
        .child(field("geo-x", "X", box.x0))
        .child(field("geo-y", "Y", box.y0))
        .child(field("geo-w", std::string(t.bars_geo_width), box.x1 - box.x0))
        .child(field("geo-h", std::string(t.bars_geo_height), box.y1 - box.y0))
        .child(sized(field_width(fit, 88),
                     gui::div()
                         .w(gui::percent(100))
                         .tooltip([](gui::Window&, gui::App& app) {
                             return widgets::text_tooltip(
                                 app, std::string(texts::current_texts<texts::ControlsTexts>().option_turn));
                         })
                         .child(std::move(turn).into_element())
                         .into_element()))
        .into_element();
}

}  // namespace quirel_app::editor::bars
