#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "doc/edit_step.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/items/item_changes.hpp"

// The inspector's object, frame and wrap edits: one item change on the items the section shows (groups
// walked, never written), committed as one step; an edit that changes nothing adds none.
namespace quirel_app::editor {

using layout::model::Id;

bool edit_selected_objects(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                           std::span<const Id> ids, const items::ItemChange& change);

// Shadow rows: points for x, y and blur, percent for the strength.
void set_items_shadow_field(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                            items::ShadowField field, double value);
void set_items_shadow_on(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         bool on);
void set_items_blend(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                     layout::model::BlendMode blend);
// Lengths in points, kept in 0..1000.
void set_wrap_distance(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double distance);
void set_frame_inset(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double inset);
void set_frame_gutter(Editor& editor, gui::Window& window, EditorContext& cx, Id id, double gutter);
void set_frame_columns(Editor& editor, gui::Window& window, EditorContext& cx, Id id, std::uint16_t columns);
void set_frame_vertical(Editor& editor, gui::Window& window, EditorContext& cx, Id id,
                        layout::model::VerticalAlign vertical);
void toggle_auto_height(Editor& editor, gui::Window& window, EditorContext& cx, Id id);

// The effective fill (the object style's included) as its own fill of the other kind; items without
// any fill are left alone.
void set_fill_kind(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                   bool gradient);
void set_gradient_shape(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                        layout::model::GradientKind kind);
// Degrees, taken into 0 ≤ a < 360.
void set_gradient_angle(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                        double degrees);
// Percent, kept in 0..100.
void set_fill_strength(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double percent);
// Points, kept in 0..1000.
void set_outline_width(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double width);
void set_outline_dash(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                      layout::model::DashStyle dash);
void set_outline_arrow(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       bool end, layout::model::Arrowhead arrow);
// Points, kept in 0..10000.
void set_corner_radius(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                       double radius);
// Percent, kept in 0..100.
void set_opacity(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                 double percent);
void apply_chosen_colour(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         std::uint8_t red, std::uint8_t green, std::uint8_t blue, PaintTarget target);
// A soft-edge or fade control's change, labelled "Soft edges" or "Fade" by the caller.
void apply_object_change(Editor& editor, gui::Window& window, EditorContext& cx, std::span<const Id> ids,
                         const items::ItemChange& change, doc::UndoText label);
void set_text_wrap(Editor& editor, gui::Window& window, EditorContext& cx, Id id,
                   layout::model::WrapMode mode);

enum class PathTextControl : std::uint8_t { Flip, StartPercent, Shift };
// The path start in percent, the shift in points; flipping ignores the value.
void set_text_path(Editor& editor, gui::Window& window, EditorContext& cx, Id id, PathTextControl control,
                   double value = 0.0);

}  // namespace quirel_app::editor
