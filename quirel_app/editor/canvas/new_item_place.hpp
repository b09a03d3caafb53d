#pragma once

#include <cstddef>
#include <optional>

#include "layout/model/document.hpp"
#include "layout/model/placement_target.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::canvas_edit {

// The layer a new item goes on (drawn, pasted or placed): the active layer when it exists and is not
// locked, else the topmost visible unlocked layer, else the first; 0 without layers.
layout::model::Id new_item_layer(const Editor& editor, const layout::model::Document& document);

// Where an item drawn on a placement goes: while a template is edited, its left side for page index 1 and
// its right side otherwise; else the page.
layout::model::PlacementTarget new_item_target(std::optional<layout::model::Id> edited_template,
                                               std::size_t page_index);

}  // namespace quirel_app::editor::canvas_edit
