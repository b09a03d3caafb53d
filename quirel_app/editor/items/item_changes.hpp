#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "layout/compose/object_style.hpp"
#include "layout/model/document.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/look/appearance.hpp"

// The per-item changes of the editor's property edits. Each writes only the item's own values (an unset
// value lets the object style show; a value set to none hides it) and never fails.
namespace quirel_app::editor::items {

using layout::model::Item;
using ItemChange = std::function<void(Item&)>;

// Runs the change on each item found by id (pages first, then templates) and on everything inside it,
// depth first; ids found nowhere are skipped.
void change_items(layout::model::Document& document, std::span<const layout::model::Id> ids,
                  const ItemChange& change);

// Text frames only.
ItemChange text_frame_change(std::function<void(layout::model::TextFrame&)> change);
ItemChange frame_columns_change(std::uint16_t columns);
ItemChange frame_gutter_change(double gutter);
ItemChange frame_vertical_change(layout::model::VerticalAlign vertical);
// Frames with text on a path; start kept in 0..1 and shift in -1000..1000 pt afterwards.
ItemChange path_text_change(std::function<void(layout::model::PathText&)> change);
ItemChange auto_height_change();
ItemChange vertical_center_change();

enum class ShadowField : std::uint8_t { X, Y, Blur, Opacity };
// Opacity arrives in percent. A shadow that normalising would remove is kept as typed.
ItemChange shadow_field_change(ShadowField field, double value);
ItemChange shadow_on_change(bool on);

// The rest skip groups themselves.
ItemChange blend_change(layout::model::BlendMode blend);
ItemChange wrap_offset_change(double offset);
ItemChange wrap_mode_change(layout::model::WrapMode mode);
ItemChange inset_change(double inset);
ItemChange fill_change(layout::model::Paint paint);
// Only on an item whose own fill is a gradient.
ItemChange gradient_kind_change(layout::model::GradientKind kind);
ItemChange gradient_angle_change(float angle);
// Only on an item whose own fill is solid.
ItemChange tint_change(float tint);
ItemChange stroke_width_change(double width);
ItemChange dash_change(layout::model::DashStyle dash);
ItemChange arrowhead_change(bool end, layout::model::Arrowhead arrowhead);
ItemChange corner_radius_change(double radius);
ItemChange opacity_change(float opacity);
ItemChange part_colour_change(PaintTarget target, layout::model::Color colour);
ItemChange part_swatch_change(PaintTarget target, std::uint64_t swatch);
ItemChange part_no_colour_change(PaintTarget target);
ItemChange boxed_item_change(ItemChange change);
ItemChange look_reset_change();
// Given the selected item's effective look (for a group, the group's).
ItemChange fill_stroke_swap_change(layout::compose::ResolvedAppearance look);
ItemChange lock_change();
// Copies fill, stroke, opacity and corner radius as picked, unset ones included.
ItemChange picked_look_change(layout::model::Appearance picked);
ItemChange link_change(std::optional<layout::model::Link> link);
ItemChange object_style_change(std::string name, layout::model::Appearance style);
ItemChange style_overrides_clear_change(layout::model::Appearance style);

// Picture frames only; the offset returns to 0, 0 and the scale stays.
ItemChange picture_place_change(layout::model::Id picture);
ItemChange picture_fit_change(layout::model::ImageFit fit);

// The outline an item gets when its width is set first: solid black, 1 pt.
layout::model::Stroke default_new_outline();

}  // namespace quirel_app::editor::items
