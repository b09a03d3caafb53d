#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui/action.hpp"
#include "gui_kit/menu.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"

// The Design tab's object section: fill, gradient, outline and look, shadow, soft edges and fade, and the
// arrangement buttons. Each closure changes the items selected when it was built (groups walked).
namespace quirel_app::editor::design {

using Ids = std::vector<layout::model::Id>;

// Percent; solid fills only.
NumChange fill_tint_changed(gui::WeakEntity<Editor> editor, Ids ids);
// Degrees into 0..360; gradient fills only.
NumChange gradient_angle_changed(gui::WeakEntity<Editor> editor, Ids ids);
// Points within 0..1000; an item without an outline gets the first swatch's.
NumChange stroke_width_changed(gui::WeakEntity<Editor> editor, Ids ids);
NumChange corner_radius_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Ids ids);
// Percent.
NumChange opacity_changed(gui::WeakEntity<Editor> editor, Ids ids);
Select blend_chosen(gui::WeakEntity<Editor> editor, Ids ids, layout::model::BlendMode blend);
// The mode's name in the current language; empty past the sixteen modes.
std::string_view blend_mode_name(layout::model::BlendMode blend);
// The sixteen blend modes in their order.
std::vector<gui_kit::MenuItem> blend_menu(const gui::WeakEntity<Editor>& editor, const Ids& ids);

Toggle shadow_toggled(gui::WeakEntity<Editor> editor, Ids ids);
// Soft edges of 6 pt when switched on, none when off.
Toggle soft_edges_toggled(gui::WeakEntity<Editor> editor, Ids ids);
// In the unit, within 0..500 pt.
NumChange soft_width_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Ids ids);
// Switching on keeps a fade whose end lies after its start, else starts at 0 to 1 and 0°.
Toggle fade_toggled(gui::WeakEntity<Editor> editor, Ids ids);

// The arrangement and command buttons dispatch their action in the window.
Select action_clicked(gui::BoxedAction action);
Select front_clicked();
Select back_clicked();
Select lock_clicked();
Select place_clicked();
Select fit_frame_clicked();
Select doc_setup_clicked();
// The selection centred across its page.
Select on_center_on_page(gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor::design
