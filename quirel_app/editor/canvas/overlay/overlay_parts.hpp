#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "canvas/overlay.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/model/ids.hpp"
#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/marks_cache.hpp"

// The steps of the overlay model, apart so that each reads on its own.
namespace quirel_app::editor::canvas_edit::overlay_parts {

using canvas::CanvasOverlay;
using canvas::OverlayQuad;
using canvas::OverlaySegment;
using geometry::Point;
using layout::scene::PagePlacement;

// Where each page lies on the canvas: the first placement that shows it.
class PagePlacer {
  public:
    explicit PagePlacer(std::span<const PagePlacement> placements);
    std::optional<Point> origin(std::uint64_t page) const;
    std::optional<OverlaySegment> segment(std::uint64_t page, Point a, Point b) const;
    std::optional<OverlayQuad> quad(std::uint64_t page, const OverlayQuad& q) const;
    // Every page placed lies in [first, second).
    std::pair<std::uint64_t, std::uint64_t> pages() const { return {lowest_, lowest_ + origins_.size()}; }

  private:
    std::vector<std::optional<Point>> origins_;  // from page `lowest_` on
    std::uint64_t lowest_ = 0;
};

inline Point offset(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}
inline OverlayQuad offset(const OverlayQuad& q, Point by) {
    return {offset(q[0], by), offset(q[1], by), offset(q[2], by), offset(q[3], by)};
}
// The item's bounds corners through its transform.
OverlayQuad item_quad(const layout::model::Item& item);

// What the story steps read of the session.
struct TextState {
    std::span<const layout::model::Id> selection;
    const TextCaret* caret = nullptr;
    const CellSelection* cell = nullptr;
    bool caret_visible = true;
    bool preview = false;
    bool threads = true;
};

// Overset markers, story ends and threads.
void add_story_ports(CanvasOverlay& overlay, const layout::compose::ComposedStory& story,
                     const TextState& state, const PagePlacer& placer);
// The caret or the selected text.
void add_caret(CanvasOverlay& overlay, const layout::model::Document& document,
               std::span<const layout::compose::ComposedStory> stories, const TextState& state,
               const PagePlacer& placer);
void add_hidden_characters(CanvasOverlay& overlay, const layout::compose::ComposedStory& story,
                           const PagePlacer& placer);
// Underlines of the marks, but none under the word the collapsed caret stands in.
void add_spelling_marks(CanvasOverlay& overlay, std::span<const layout::compose::SpellingMark> marks,
                        const TextCaret* caret, const PagePlacer& placer);
// The selected cell or range, and the caret while typing in the cell.
void add_table_cell(CanvasOverlay& overlay, std::span<const layout::compose::ComposedStory> stories,
                    const CellSelection& cell, const PagePlacer& placer, bool caret_visible);

}  // namespace quirel_app::editor::canvas_edit::overlay_parts
