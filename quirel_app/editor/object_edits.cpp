#include "quirel_app/editor/object_edits.hpp"

#include <algorithm>
#include <cmath>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/items/box_changes.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {

namespace model = layout::model;
using texts::Catalogue;

namespace {

constexpr double kMostFrameLength = 1000.0;
constexpr double kMostCornerRadius = 10000.0;

double kept(double value, double most) {
    return std::clamp(std::isnan(value) ? 0.0 : value, 0.0, most);
}

float percent_fraction(double percent) {
    return static_cast<float>(kept(percent, 100.0) / 100.0);
}

bool edit_one(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label, Id id,
              const items::ItemChange& change) {
    const Id ids[] = {id};
    return edit_selected_objects(editor, window, cx, label, ids, change);
}

}  // namespace

bool edit_selected_objects(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                           std::span<const Id> ids, const items::ItemChange& change) {
    return object_edit(editor, window, cx, label, [&](doc_format::DocumentState& state) -> EditResult {
        items::change_items(state.layout, ids, change);
        return {};
    });
}

void set_items_shadow_field(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                            items::ShadowField field, double value) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_shadow, ids,
                          items::shadow_field_change(field, value));
}

void set_items_shadow_on(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         bool on) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_shadow, ids,
                          items::shadow_on_change(on));
}

void set_items_blend(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                     model::BlendMode blend) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_look, ids, items::blend_change(blend));
}

void set_wrap_distance(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double distance) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_text_around, id,
             items::wrap_offset_change(kept(distance, kMostFrameLength)));
}

void set_frame_inset(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double inset) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_frame, id,
             items::inset_change(kept(inset, kMostFrameLength)));
}

void set_frame_gutter(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double gutter) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_frame, id,
             items::frame_gutter_change(kept(gutter, kMostFrameLength)));
}

void set_frame_columns(Editor& editor, gui::Window& window, EditorContext& cx, Id id, std::uint16_t columns) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_frame, id, items::frame_columns_change(columns));
}

void set_frame_vertical(Editor& editor, gui::Window& window, EditorContext& cx, Id id,
                        model::VerticalAlign vertical) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_frame, id, items::frame_vertical_change(vertical));
}

void toggle_auto_height(Editor& editor, gui::Window& window, EditorContext& cx, Id id) {
    edit_one(
        editor, window, cx, &texts::UndoTexts::undo_frame, id,
        items::text_frame_change([](model::TextFrame& frame) { frame.auto_height = !frame.auto_height; }));
}

void set_fill_kind(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                   bool gradient) {
    object_edit(
        editor, window, cx, &texts::UndoTexts::undo_colour,
        [&](doc_format::DocumentState& state) -> EditResult {
            for (const Id id : ids) {
                model::Item* item = model::find_layout_item_mut(state.layout, id);
                if (!item) continue;
                const auto look = layout::compose::resolve_object_style(state.layout.styles.objects, *item);
                if (!look.fill) continue;
                model::visit_objects_mut(*item, items::fill_change(switch_paint_kind(*look.fill, gradient)));
            }
            return {};
        });
}

void set_gradient_shape(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                        model::GradientKind kind) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_colour, ids,
                          items::gradient_kind_change(kind));
}

void set_gradient_angle(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                        double degrees) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_colour, ids,
                          items::gradient_angle_change(static_cast<float>(items::wrap_degrees(degrees))));
}

void set_fill_strength(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double percent) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_colour, ids,
                          items::tint_change(percent_fraction(percent)));
}

void set_outline_width(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double width) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_outline, ids,
                          items::stroke_width_change(kept(width, kMostFrameLength)));
}

void set_outline_dash(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                      model::DashStyle dash) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_outline, ids, items::dash_change(dash));
}

void set_outline_arrow(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       bool end, model::Arrowhead arrow) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_outline, ids,
                          items::arrowhead_change(end, arrow));
}

void set_corner_radius(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double radius) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_look, ids,
                          items::corner_radius_change(kept(radius, kMostCornerRadius)));
}

void set_opacity(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                 double percent) {
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_look, ids,
                          items::opacity_change(percent_fraction(percent)));
}

void apply_chosen_colour(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         std::uint8_t red, std::uint8_t green, std::uint8_t blue, PaintTarget target) {
    const model::Color colour = model::Process{model::Rgb{red / 255.0f, green / 255.0f, blue / 255.0f}};
    edit_selected_objects(editor, window, cx, &texts::UndoTexts::undo_colour, ids,
                          items::part_colour_change(target, colour));
    mark_learned(editor, learn_colour, cx.app());
}

void apply_object_change(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         const items::ItemChange& change, doc::UndoText label) {
    edit_selected_objects(editor, window, cx, label, ids, items::boxed_item_change(change));
}

void set_text_wrap(Editor& editor, gui::Window& window, EditorContext& cx, Id id, model::WrapMode mode) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_text_around, id, items::wrap_mode_change(mode));
}

void set_text_path(Editor& editor, gui::Window& window, EditorContext& cx, Id id, PathTextControl control,
                   double value) {
    edit_one(editor, window, cx, &texts::UndoTexts::undo_frame, id,
             items::path_text_change([control, value](model::PathText& path) {
                 switch (control) {
                     case PathTextControl::Flip:
                         path.flip = !path.flip;
                         break;
                     case PathTextControl::StartPercent:
                         path.start = value / 100.0;
                         break;
                     case PathTextControl::Shift:
                         path.shift = value;
                         break;
                 }
             }));
}

}  // namespace quirel_app::editor
