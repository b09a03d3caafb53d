#pragma once

#include <optional>

#include "geometry/rect.hpp"
#include "gui/window.hpp"
#include "layout/model/placement_target.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::sheets {

// Where the table tool's dragged frame goes.
struct TablePlacement {
    layout::model::PlacementTarget target;
    geometry::Rect bounds;
};

// The sheet's counts as whole numbers: truncated, negatives and NaN 0, huge values the largest.
std::uint64_t table_count(double value);

// A new table at the caret, or in a new text frame (the dragged one, else one in the margins of the
// current page) which is then selected with the selection tool. Commits "Table".
void insert_table_from_sheet(Editor& editor, const std::optional<TablePlacement>& placement, double rows,
                             double columns, double heading_rows, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
