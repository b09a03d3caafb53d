#pragma once

#include <string_view>

#include "layout/model/item.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "shell/preferences.hpp"

// One control, one value: each setter writes one field of its owner's copy of a record; the owner
// commits, stores and redraws.
namespace quirel_app::editor::setters {

// The preferences page's switches "snap", "hints" and "backup".
template <bool shell::Preferences::*Flag>
void set_preference_flag(shell::Preferences& preferences, bool on) {
    preferences.*Flag = on;
}

// The picture effects' number fields: offsets and blur in points, opacity in per cent and not
// clamped. The fade fields are the object section's (`document::set_fade_start` and its siblings).
void set_shadow_x(layout::model::Shadow& shadow, double value);
void set_shadow_y(layout::model::Shadow& shadow, double value);
void set_shadow_blur(layout::model::Shadow& shadow, double value);
void set_shadow_opacity(layout::model::Shadow& shadow, double percent);

// The Design tab's character checkboxes; unticking sets the normal form whatever was on.
void set_strike(layout::model::CharProps& props, bool on);
void set_all_caps(layout::model::CharProps& props, bool on);
void set_small_caps(layout::model::CharProps& props, bool on);
void set_superscript(layout::model::CharProps& props, bool on);
void set_subscript(layout::model::CharProps& props, bool on);

// The paragraph spacing fields, in points.
void set_space_before(layout::model::ParaProps& props, double value);
void set_space_after(layout::model::ParaProps& props, double value);
void set_left_indent(layout::model::ParaProps& props, double value);
void set_right_indent(layout::model::ParaProps& props, double value);
void set_first_line_indent(layout::model::ParaProps& props, double value);

// The find sheet's checkboxes "find-case", "find-whole" and "find-pattern".
void set_find_case(sheets::FindSheet& sheet, bool on);
void set_find_whole_word(sheets::FindSheet& sheet, bool on);
void set_find_pattern(sheets::FindSheet& sheet, bool on);

}  // namespace quirel_app::editor::setters
