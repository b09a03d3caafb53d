#include "quirel_app/editor/canvas/cell_caret.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/compose/caret_geometry.hpp"
#include "text_engine/layout_records.hpp"

namespace quirel_app::editor::canvas_edit {

namespace compose = layout::compose;
using geometry::Point;
using layout::model::TextPos;

namespace {

constexpr double kEmptyCellLine = 12.0;  // the caret's height in a cell without a line

const compose::ComposedStory* composed_story(const StepLayout& layout, layout::model::Id id) {
    if (!layout.composition) return nullptr;
    for (const compose::ComposedStory& story : *layout.composition)
        if (story.story_id == id) return &story;
    return nullptr;
}

double distance_to_line(const text_engine::ComposedLine& line, Point l) {
    const double top = line.baseline - line.ascent;
    const double bottom = line.baseline + line.descent;
    return l.y < top ? top - l.y : (l.y > bottom ? l.y - bottom : 0.0);
}

}  // namespace

const compose::CellLayout* composed_cell(const compose::ComposedStory& story, std::uint64_t block,
                                         std::uint64_t row, std::uint64_t column) {
    for (const compose::TableLayout& table : story.table_layouts) {
        if (table.block != block) continue;
        for (const compose::CellLayout& cell : table.cells)
            if (cell.row == row && cell.column == column && cell.frame < story.frames.size()) return &cell;
    }
    return nullptr;
}

TextPos cell_text_at_point(const HitView& view, const TableCellHit& hit, double x, double y) {
    if (view.layout == nullptr) return {};
    const compose::ComposedStory* story = composed_story(*view.layout, hit.story);
    const compose::CellLayout* cell = story ? composed_cell(*story, hit.block, hit.row, hit.column) : nullptr;
    if (cell == nullptr) return {};
    const compose::ChainFrame& frame = story->frames[cell->frame];
    const auto placement =
        std::ranges::find(view.layout->placements, frame.page_index, &PagePlacement::page_index);
    if (placement == view.layout->placements.end()) return {};
    const auto& t = frame.transform;
    const auto inverse = ::canvas::invert_transform({t[0], t[1], t[2], t[3], t[4], t[5]});
    if (!inverse) return {};
    const Point l = inverse->apply(Point{x - placement->x, y - placement->y});
    const text_engine::ComposedLine* best = nullptr;
    for (const text_engine::ComposedLine& line : cell->lines)
        if (best == nullptr || distance_to_line(line, l) < distance_to_line(*best, l)) best = &line;
    if (best == nullptr) return {};
    const std::vector<text_engine::ClusterSpan> clusters = text_engine::line_clusters(*best);
    std::uint64_t offset = clusters.empty() ? best->end : clusters.back().end;
    for (const text_engine::ClusterSpan& cluster : clusters) {
        if ((cluster.x0 + cluster.x1) / 2.0 > l.x) {
            offset = cluster.start;
            break;
        }
    }
    return {static_cast<std::size_t>(best->paragraph), static_cast<std::size_t>(offset)};
}

std::optional<CellCaretSegment> cell_caret_segment(const compose::ComposedStory& story,
                                                   const CellSelection& at) {
    if (!at.text) return std::nullopt;
    const compose::CellLayout* cell = composed_cell(story, at.block, at.row, at.column);
    if (cell == nullptr) return std::nullopt;
    const compose::ChainFrame& frame = story.frames[cell->frame];
    const TextPos pos = *at.text;
    // The line holding the offset, else the paragraph's last line.
    const text_engine::ComposedLine* line = nullptr;
    for (const text_engine::ComposedLine& candidate : cell->lines) {
        if (candidate.paragraph != pos.paragraph) continue;
        line = &candidate;
        if (candidate.start <= pos.offset && pos.offset < std::max(candidate.next_start, candidate.end + 1))
            break;
    }
    const double inset = std::clamp(cell->props.inset, 0.0, 1000.0);
    double x = cell->left + inset;
    double top = cell->top + inset;
    double bottom = top + kEmptyCellLine;
    if (line != nullptr) {
        top = line->baseline - line->ascent;
        bottom = line->baseline + line->descent;
        const std::vector<text_engine::ClusterSpan> clusters = text_engine::line_clusters(*line);
        x = clusters.empty() ? line->x : clusters.back().x1;
        for (const text_engine::ClusterSpan& cluster : clusters) {
            if (cluster.start >= pos.offset) {
                x = cluster.x0;
                break;
            }
        }
    }
    return CellCaretSegment{frame.page_index, compose::frame_point(frame, x, top),
                            compose::frame_point(frame, x, bottom)};
}

}  // namespace quirel_app::editor::canvas_edit
