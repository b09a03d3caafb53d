#pragma once

#include <functional>

#include "doc_format/document_state.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"

// The Design tab's frame section: gutter, inset, the frame flags, the wrap gap and the text on a path,
// each on the one item the section shows (a group's members at any depth).
namespace quirel_app::editor::design {

using layout::model::Id;

// Lengths in the unit, stored in points within 0..1000.
NumChange frame_gutter_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item);
NumChange frame_inset_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item);
// An item without a wrap gets a box wrap with the gap.
NumChange wrap_gap_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item);

enum class FrameFlag : std::uint8_t { AutoHeight, Balance };
// The stored flag flips, whatever state the toggle reports.
Toggle frame_flag_toggled(gui::WeakEntity<Editor> editor, FrameFlag flag, Id item);

// The text-on-a-path rows: the start in percent, the lift in the unit, the flip button.
NumChange path_start_changed(gui::WeakEntity<Editor> editor, Id item);
NumChange path_lift_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item);
Select path_flip_clicked(gui::WeakEntity<Editor> editor, Id item);
// The same closures for an element that calls them once.
using NumChangeOnce = std::move_only_function<void(double, gui::Window&, gui::App&) &&>;
using SelectOnce = std::move_only_function<void(gui::Window&, gui::App&) &&>;
NumChangeOnce path_start_changed_once(gui::WeakEntity<Editor> editor, Id item);
NumChangeOnce path_lift_changed_once(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item);
SelectOnce path_flip_clicked_once(gui::WeakEntity<Editor> editor, Id item);

// What a path row does to the text on a path of the shown item's frames, with its value boxed in.
using PathChange = std::function<void(layout::model::PathText&)>;
// Start kept in 0..1 and lift in -1000..1000 afterwards; one "Frame" step.
void apply_to_shown_item(const gui::WeakEntity<Editor>& editor, Id item, const PathChange& change,
                         gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::design
