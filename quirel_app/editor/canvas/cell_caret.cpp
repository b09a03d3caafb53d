#include "quirel_app/editor/canvas/cell_caret.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "text_engine/layout_records.hpp"

namespace quirel_app::editor::canvas_edit {

namespace compose = layout::compose;
using geometry::Point;
using layout::model::TextPos;

namespace {

constexpr double kEmptyCellLine = 12.0;  // the caret's height in a cell without a line
constexpr double kPastLineEnd = 4.0;     // how far a selection shows past the end of a line it runs on from

const compose::ComposedStory* composed_story(const StepLayout& layout, layout::model::Id id) {
    if (!layout.composition) return nullptr;
    for (const compose::ComposedStory& story : *layout.composition)
        if (story.story_id == id) return &story;
    return nullptr;
}

// The cell's line holding the position, else its paragraph's last line.
const text_engine::ComposedLine* line_holding(const compose::CellLayout& cell, TextPos pos) {
    const text_engine::ComposedLine* line = nullptr;
    for (const text_engine::ComposedLine& candidate : cell.lines) {
        if (candidate.paragraph != pos.paragraph) continue;
        line = &candidate;
        if (candidate.start <= pos.offset && pos.offset < std::max(candidate.next_start, candidate.end + 1))
            break;
    }
    return line;
}

// The cell of the caret and its line; no line while the cell has no caret or line.
std::pair<const compose::CellLayout*, const text_engine::ComposedLine*> caret_line(
    const compose::ComposedStory& story, const CellSelection& at) {
    if (!at.text) return {nullptr, nullptr};
    const compose::CellLayout* cell = composed_cell(story, at.block, at.row, at.column);
    return {cell, cell ? line_holding(*cell, *at.text) : nullptr};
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
    return {static_cast<std::size_t>(best->paragraph),
            static_cast<std::size_t>(composed_offset_at(*best, l.x))};
}

std::optional<CellCaretSegment> cell_caret_segment(const compose::ComposedStory& story,
                                                   const CellSelection& at) {
    if (!at.text) return std::nullopt;
    const compose::CellLayout* cell = composed_cell(story, at.block, at.row, at.column);
    if (cell == nullptr) return std::nullopt;
    const compose::ChainFrame& frame = story.frames[cell->frame];
    const TextPos pos = *at.text;
    const text_engine::ComposedLine* line = line_holding(*cell, pos);
    const double inset = std::clamp(cell->props.inset, 0.0, 1000.0);
    double x = cell->left + inset;
    double top = cell->top + inset;
    double bottom = top + kEmptyCellLine;
    if (line != nullptr) {
        top = line->baseline - line->ascent;
        bottom = line->baseline + line->descent;
        x = compose::caret_x(*line, pos.offset);
    }
    return CellCaretSegment{frame.page_index, compose::frame_point(frame, x, top),
                            compose::frame_point(frame, x, bottom)};
}

std::optional<TextPos> cell_line_edge(const compose::ComposedStory& story, const CellSelection& at,
                                      bool at_end) {
    const auto [cell, line] = caret_line(story, at);
    if (line == nullptr) return std::nullopt;
    return TextPos{at.text->paragraph, static_cast<std::size_t>(at_end ? line->end : line->start)};
}

std::optional<TextPos> cell_line_step(const compose::ComposedStory& story, const CellSelection& at,
                                      bool down) {
    const auto [cell, line] = caret_line(story, at);
    if (line == nullptr) return std::nullopt;
    const std::size_t from = static_cast<std::size_t>(line - cell->lines.data());
    if (down ? from + 1 >= cell->lines.size() : from == 0) return std::nullopt;
    const text_engine::ComposedLine& to = cell->lines[down ? from + 1 : from - 1];
    return TextPos{to.paragraph, static_cast<std::size_t>(
                                     composed_offset_at(to, compose::caret_x(*line, at.text->offset)))};
}

std::vector<compose::SelectionQuad> cell_selection_quads(const compose::ComposedStory& story,
                                                         const CellSelection& at) {
    std::vector<compose::SelectionQuad> quads;
    if (!at.text || !at.anchor || *at.anchor == *at.text) return quads;
    const compose::CellLayout* cell = composed_cell(story, at.block, at.row, at.column);
    if (cell == nullptr) return quads;
    const compose::ChainFrame& frame = story.frames[cell->frame];
    const auto [start, end] = text::cell_text_range(at);
    for (const text_engine::ComposedLine& line : cell->lines) {
        if (line.paragraph < start.paragraph || line.paragraph > end.paragraph) continue;
        const std::uint64_t from = line.paragraph == start.paragraph ? start.offset : 0;
        const std::uint64_t to =
            line.paragraph == end.paragraph ? end.offset : std::numeric_limits<std::uint64_t>::max();
        if (!(line.start < to && from < std::max<std::uint64_t>(line.end, line.next_start))) continue;
        const double x0 = compose::caret_x(line, std::max<std::uint64_t>(line.start, from));
        // A selection that goes on past the line's end shows a little of it, as in body text.
        const double x1 = compose::caret_x(line, std::min<std::uint64_t>(to, line.end)) +
                          (to > line.end ? kPastLineEnd : 0);
        if (!(x0 < x1)) continue;
        const double top = line.baseline - line.ascent;
        const double bottom = line.baseline + line.descent;
        quads.push_back({frame.page_index,
                         {compose::frame_point(frame, x0, top), compose::frame_point(frame, x1, top),
                          compose::frame_point(frame, x1, bottom), compose::frame_point(frame, x0, bottom)}});
    }
    return quads;
}

}  // namespace quirel_app::editor::canvas_edit
