#pragma once

#include <optional>
#include <span>
#include <vector>

#include "layout/model/document.hpp"

namespace quirel_app::editor {

// The item visitors of Lock, Unlock All and Clear Transformation, run over an item and its descendants.
void lock_item(layout::model::Item& item);
void unlock_item(layout::model::Item& item);
// Drops rotation, slant, scale and mirroring, keeping the box centre where it is shown.
void clear_item_transform(layout::model::Item& item);

// Groups two or more direct members of one item list in the group's stacking place; the group's id, or
// none (the document unchanged) when the ids are too few or not all of that list.
std::optional<layout::model::Id> group_items(layout::model::Document& document,
                                             std::span<const layout::model::Id> ids);

// Puts the members of the selected groups in their places; the new selection: their members, and the
// selected direct members that are not groups.
std::vector<layout::model::Id> ungroup_items(layout::model::Document& document,
                                             std::span<const layout::model::Id> ids);

}  // namespace quirel_app::editor
