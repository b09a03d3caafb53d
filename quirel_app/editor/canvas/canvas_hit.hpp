#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "canvas/hit_test.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/canvas_gesture.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/step_layout.hpp"

namespace quirel_app::editor::canvas_edit {

using layout::scene::PagePlacement;

// Pointer tolerances in view pixels; divided by the zoom so a target is as easy to hit at every zoom.
inline constexpr double kHitPixels = 7.0;
inline constexpr double kPortFactor = 1.6;

// What the hit tests read: the layout shown, the tab's selection, the canvas zoom and whether the tab
// edits a page template. Taken apart from the editor so the tests run on a layout alone.
struct HitView {
    const StepLayout* layout = nullptr;
    std::span<const layout::model::Id> selection;
    double zoom = 1.0;
    bool editing_template = false;
};

// The point tolerance at the view's zoom, in document points.
double hit_tolerance(double zoom);

enum class TableLineKind : std::uint8_t { Column = 0, Row = 1 };

struct TableLineHit {
    TableLineKind kind = TableLineKind::Column;
    std::uint64_t index = 0;  // the column whose right edge, or the row whose bottom edge, is the line
    layout::model::Id story = 0;
    std::uint64_t block = 0;
    PagePlacement placement;
    std::array<double, 6> frame_inverse{1, 0, 0, 1, 0, 0};
    double across = 0.0;      // the pointer's frame coordinate across the line
    double row_height = 0.0;  // of the cell whose bottom was hit; 0 for a column line
};

// The table cell under a point: the same record as the tab's remembered cell.
using TableCellHit = CellSelection;

struct HandleHit {
    PagePlacement placement;
    ResizeHandle handle = ResizeHandle::TopLeft;
    layout::model::Item item;
};

struct PathPointHit {
    layout::model::Id item = 0;
    std::uint64_t element = 0;
    PagePlacement placement;
};

struct TextFrameHit {
    std::optional<std::uint64_t> template_page;  // the story's text key: a template's text on that page
    layout::model::Id story = 0;
    std::size_t frame = 0;  // within the composed story
    PagePlacement placement;
};

std::optional<TableLineHit> canvas_hover_info(const HitView& view, double x, double y);
std::optional<TableCellHit> table_cell_at_point(const HitView& view, double x, double y);
std::optional<TextFrameHit> text_frame_at_point(const HitView& view, double x, double y);
std::optional<layout::model::Id> story_port_at_point(const HitView& view, double x, double y);
std::optional<PathPointHit> selected_point_at(const HitView& view, double x, double y);
std::optional<layout::model::Id> path_text_hit(const HitView& view, double x, double y);
std::optional<HandleHit> handle_at_point(const HitView& view, double x, double y);
std::optional<layout::model::Item> single_selected_item(const HitView& view);
std::optional<PagePlacement> placement_of_item(const HitView& view, layout::model::Id id);
// The topmost hittable item of the page under the point within the item tolerance, with the placement.
struct ItemHit {
    PagePlacement placement;
    const layout::model::Item* item = nullptr;  // none when the point is on the page but misses every item
};
std::optional<ItemHit> item_at_point(const HitView& view, double x, double y);

// The view of the editor: the preview layout while one is shown, else the current tab's; none without a
// tab. The layout is copied into `storage`, which the view points into.
std::optional<HitView> editor_hit_view(Editor& editor, std::optional<StepLayout>& storage);

}  // namespace quirel_app::editor::canvas_edit
