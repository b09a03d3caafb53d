#include "quirel_app/editor/text/caret_view.hpp"

#include <algorithm>
#include <iterator>
#include <span>

#include "canvas/view/tile_canvas.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/view_page.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::scene::PagePlacement;

// Room kept between a revealed caret and the canvas's edge: one wheel line.
constexpr double reveal_margin = 24;

// How far the view must move along one axis so that [low, high] lies within [margin, size - margin];
// a segment taller than the room shows its start.
double reveal_shift(double low, double high, double size) {
    if (low < reveal_margin) return low - reveal_margin;
    if (high > size - reveal_margin) return std::min(high - (size - reveal_margin), low - reveal_margin);
    return 0;
}

// The placement of a page: pages are placed in order, so a page's is mostly at its index.
const PagePlacement* placement_of(const layout::scene::PagePlacements& placements, std::uint64_t page) {
    if (page < placements.size() && placements[page].page_index == page) return &placements[page];
    const auto found = std::ranges::find(placements, page, &PagePlacement::page_index);
    return found == placements.end() ? nullptr : &*found;
}

// Where a position of the caret's story lies on its page, in the layout the view shows.
std::optional<layout::compose::CaretGeometry> caret_story_geometry(Editor& editor, const StepLayout& layout,
                                                                   layout::model::TextPos at) {
    const std::optional<CaretStory> found = caret_story(editor);
    if (!found || !layout.composition || !layout.document) return std::nullopt;
    const auto& stories = *layout.composition;
    const auto of_story = [&](const auto& s) { return s.story_id == found->caret.story; };
    auto composed = std::find_if(stories.begin(), stories.end(), of_story);
    if (composed == stories.end()) return std::nullopt;
    // A story composed more than once (a template's) is told by the caret's frame; the frames of a story
    // composed once are not read, as a long one has a frame a page.
    if (found->caret.frame && std::find_if(std::next(composed), stories.end(), of_story) != stories.end()) {
        const auto holding = std::find_if(stories.begin(), stories.end(), [&](const auto& s) {
            return of_story(s) && std::any_of(s.frames.begin(), s.frames.end(), [&](const auto& f) {
                       return f.item_id == *found->caret.frame;
                   });
        });
        if (holding != stories.end()) composed = holding;
    }
    return layout::compose::caret_geometry(*layout.document, *composed, found->story.blocks, at);
}

const StepLayout& shown_layout(Editor& editor) {
    return editor.transient ? editor.transient->layout : current_layout(*editor.current());
}

}  // namespace

std::optional<std::uint64_t> caret_page(Editor& editor, layout::model::TextPos at) {
    if (!editor.current()) return std::nullopt;
    const auto geometry = caret_story_geometry(editor, shown_layout(editor), at);
    if (!geometry) return std::nullopt;
    return geometry->page_index;
}

std::optional<CaretSegment> caret_view_segment(Editor& editor, layout::model::TextPos at, gui::App& app) {
    if (!editor.canvas || !editor.current()) return std::nullopt;
    const StepLayout& layout = shown_layout(editor);
    const auto geometry = caret_story_geometry(editor, layout, at);
    if (!geometry) return std::nullopt;
    const PagePlacement* placement = placement_of(layout.placements, geometry->page_index);
    if (!placement) return std::nullopt;
    const canvas::view::TileCanvas& canvas = editor.canvas.read(app);
    if (!canvas.bounds_cell || !canvas.bounds_cell->bounds) return std::nullopt;
    return CaretSegment{canvas::doc_to_screen(canvas.viewport, placement->x + geometry->top.x,
                                              placement->y + geometry->top.y),
                        canvas::doc_to_screen(canvas.viewport, placement->x + geometry->bottom.x,
                                              placement->y + geometry->bottom.y),
                        *canvas.bounds_cell->bounds};
}

bool reveal_caret(Editor& editor, gui::App& app) {
    // Until the canvas has been laid out the request waits for a draw that knows its size.
    if (!editor.reveal_caret || !editor.canvas || !editor.canvas.read(app).bounds_cell->bounds) return false;
    editor.reveal_caret = false;
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return false;
    const std::optional<CaretSegment> at = caret_view_segment(editor, tab->caret->head, app);
    if (!at) return false;
    const double dx = reveal_shift(std::min(at->top.x, at->bottom.x), std::max(at->top.x, at->bottom.x),
                                   at->canvas.size.width);
    const double dy = reveal_shift(std::min(at->top.y, at->bottom.y), std::max(at->top.y, at->bottom.y),
                                   at->canvas.size.height);
    if (dx == 0 && dy == 0) return false;
    editor.canvas.update(app, [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>& ccx) {
        canvas::view::canvas_pan_by(c, ccx, dx, dy);
    });
    follow_view_page(editor, app);
    return true;
}

}  // namespace quirel_app::editor::text
