#include <algorithm>
#include <string_view>
#include <utility>

#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/canvas/cell_caret.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_parts.hpp"
#include "text_engine/layout_records.hpp"

namespace quirel_app::editor::canvas_edit::overlay_parts {
namespace {

namespace compose = layout::compose;
using canvas::HiddenCharacterKind;

Point through(const compose::ChainFrame& frame, double x, double y) {
    const auto& t = frame.transform;
    return {t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]};
}

Point out_port(const compose::ChainFrame& frame) {
    const double bottom = frame.auto_height ? std::max(frame.y1, frame.content_bottom) : frame.y1;
    return through(frame, frame.x1, bottom);
}

void add_point(std::vector<Point>& to, const PagePlacer& placer, std::uint64_t page, Point p) {
    if (const auto origin = placer.origin(page)) to.push_back(offset(p, *origin));
}

const compose::ComposedStory* composed_story(std::span<const compose::ComposedStory> stories,
                                             layout::model::Id id) {
    for (const compose::ComposedStory& story : stories) {
        if (story.story_id == id && !story.template_page) return &story;
    }
    for (const compose::ComposedStory& story : stories) {
        if (story.story_id == id) return &story;
    }
    return nullptr;
}

// The first character of the text at `at`: a code point, or 0 when there is none.
char32_t code_point_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return byte;
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) return 0xFFFD;
    char32_t cp = byte & (0x7F >> length);
    for (int i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return cp;
}

std::optional<HiddenCharacterKind> hidden_kind(char32_t c) {
    switch (c) {
        case U' ':
        case U'\u00A0':
            return HiddenCharacterKind::Space;
        case U'\t':
            return HiddenCharacterKind::Tab;
        case U'\n':
        case U'\u2028':
            return HiddenCharacterKind::ForcedLineBreak;
        default:
            return std::nullopt;
    }
}

}  // namespace

void add_story_ports(CanvasOverlay& overlay, const compose::ComposedStory& story, const TextState& state,
                     const PagePlacer& placer) {
    if (story.frames.empty()) return;
    const compose::ChainFrame& last = story.frames.back();
    if (!state.preview && story.overset)
        add_point(overlay.overset_markers, placer, last.page_index, out_port(last));
    if (state.preview) return;
    const bool selected =
        !state.selection.empty() && std::ranges::any_of(story.frames, [&](const compose::ChainFrame& f) {
            return std::ranges::find(state.selection, f.item_id) != state.selection.end();
        });
    const bool edited = state.caret && state.caret->story == story.story_id;
    if (!selected && !edited) return;
    if (!story.overset) add_point(overlay.story_ends, placer, last.page_index, out_port(last));
    if (!state.threads) return;
    // A thread is drawn between frames on placed pages: in page order, a book's other frames are passed over.
    std::size_t begin = 1;
    std::size_t end = story.frames.size();
    if (story.frames_in_page_order) {
        const auto [lowest, past] = placer.pages();
        const auto page = &compose::ChainFrame::page_index;
        begin = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::ranges::lower_bound(story.frames, lowest, {}, page) -
                                        story.frames.begin()));
        end = static_cast<std::size_t>(std::ranges::lower_bound(story.frames, past, {}, page) -
                                       story.frames.begin());
    }
    for (std::size_t i = begin; i < end; ++i) {
        const compose::ChainFrame& from = story.frames[i - 1];
        const compose::ChainFrame& to = story.frames[i];
        const auto a = placer.origin(from.page_index);
        const auto b = placer.origin(to.page_index);
        if (a && b)
            overlay.threads.push_back({offset(out_port(from), *a), offset(through(to, to.x0, to.y0), *b)});
    }
}

void add_caret(CanvasOverlay& overlay, const layout::model::Document& document,
               std::span<const compose::ComposedStory> stories, const TextState& state,
               const PagePlacer& placer) {
    if (!state.caret) return;
    const TextCaret& caret = *state.caret;
    const compose::ComposedStory* story = composed_story(stories, caret.story);
    const layout::model::Story* text = layout::model::find_story(document, caret.story);
    if (!story || !text) return;
    if (caret.anchor == caret.head) {
        if (!state.caret_visible) return;
        const auto at = compose::caret_geometry(document, *story, text->blocks, caret.head);
        if (at) {
            if (auto placed = placer.segment(at->page_index, at->top, at->bottom)) overlay.caret = *placed;
        }
        return;
    }
    const bool forward = std::pair(caret.anchor.paragraph, caret.anchor.offset) <
                         std::pair(caret.head.paragraph, caret.head.offset);
    const layout::model::TextPos start = forward ? caret.anchor : caret.head;
    const layout::model::TextPos end = forward ? caret.head : caret.anchor;
    for (const compose::SelectionQuad& q :
         compose::selection_rects(document, *story, text->blocks, start, end)) {
        if (auto placed = placer.quad(q.page_index, q.corners)) overlay.text_selection.push_back(*placed);
    }
}

void add_hidden_characters(CanvasOverlay& overlay, const compose::ComposedStory& story,
                           const PagePlacer& placer) {
    const std::size_t count = story.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const compose::StoryLine& entry = story.lines[i];
        if (entry.chain_frame >= story.frames.size() || entry.block >= story.texts.size()) continue;
        const compose::ChainFrame& frame = story.frames[entry.chain_frame];
        const auto origin = placer.origin(frame.page_index);
        if (!origin) continue;
        const std::string_view text =
            story.texts[entry.block] ? std::string_view(*story.texts[entry.block]) : std::string_view();
        const text_engine::ComposedLine& line = entry.line;
        const double top = line.baseline - line.ascent;
        const double bottom = line.baseline + line.descent;
        auto mark = [&](double x, HiddenCharacterKind kind) {
            overlay.hidden_characters.push_back({{offset(compose::frame_point(frame, x, top), *origin),
                                                  offset(compose::frame_point(frame, x, bottom), *origin)},
                                                 kind});
        };
        const std::vector<text_engine::ClusterSpan> clusters = text_engine::line_clusters(line);
        for (const text_engine::ClusterSpan& cluster : clusters) {
            if (cluster.start >= cluster.end || cluster.end > text.size()) continue;
            const auto kind = hidden_kind(code_point_at(text, cluster.start));
            if (!kind) continue;
            mark(*kind == HiddenCharacterKind::Space ? (cluster.x0 + cluster.x1) / 2.0 : cluster.x0, *kind);
        }
        const bool last_of_paragraph = i + 1 == count || story.lines[i + 1].block != entry.block;
        if (last_of_paragraph)
            mark(clusters.empty() ? line.x : clusters.back().x1, HiddenCharacterKind::EndOfParagraph);
    }
}

void add_spelling_marks(CanvasOverlay& overlay, std::span<const compose::SpellingMark> marks,
                        const TextCaret* caret, const PagePlacer& placer) {
    const bool collapsed = caret && caret->anchor == caret->head;
    for (const compose::SpellingMark& mark : marks) {
        if (collapsed && !mark.template_page && mark.story == caret->story &&
            mark.paragraph == caret->head.paragraph && mark.start <= caret->head.offset &&
            caret->head.offset <= mark.end)
            continue;
        for (const compose::SelectionQuad& q : mark.quads) {
            const auto& c = q.corners;
            const Point left{c[0].x + 0.88 * (c[3].x - c[0].x), c[0].y + 0.88 * (c[3].y - c[0].y)};
            const Point right{c[1].x + 0.88 * (c[2].x - c[1].x), c[1].y + 0.88 * (c[2].y - c[1].y)};
            if (auto placed = placer.segment(q.page_index, left, right))
                overlay.spelling_marks.push_back(*placed);
        }
    }
}

void add_table_cell(CanvasOverlay& overlay, std::span<const compose::ComposedStory> stories,
                    const CellSelection& cell, const PagePlacer& placer, bool caret_visible) {
    const compose::ComposedStory* story = composed_story(stories, cell.story);
    if (!story) return;
    const compose::CellLayout* anchor = composed_cell(*story, cell.block, cell.row, cell.column);
    if (!anchor) return;
    // A dragged range is drawn as one box over the cells it holds in the anchor's frame.
    const CellPosition corner = cell.corner.value_or(CellPosition{cell.row, cell.column});
    const auto [first_row, last_row] = std::minmax(cell.row, corner.row);
    const auto [first_column, last_column] = std::minmax(cell.column, corner.column);
    double left = anchor->left, top = anchor->top, right = anchor->right, bottom = anchor->bottom;
    for (const compose::TableLayout& table : story->table_layouts) {
        if (table.block != cell.block) continue;
        for (const compose::CellLayout& c : table.cells) {
            if (c.frame != anchor->frame || c.row < first_row || c.row > last_row ||
                c.column < first_column || c.column > last_column)
                continue;
            left = std::min(left, c.left);
            top = std::min(top, c.top);
            right = std::max(right, c.right);
            bottom = std::max(bottom, c.bottom);
        }
    }
    const compose::ChainFrame& frame = story->frames[anchor->frame];
    const OverlayQuad q{through(frame, left, top), through(frame, right, top), through(frame, right, bottom),
                        through(frame, left, bottom)};
    if (auto placed = placer.quad(frame.page_index, q)) overlay.table_cell = *placed;
    if (cell.corner) return;
    // Selected text in the cell is drawn as the body text's is, without a caret.
    const std::vector<compose::SelectionQuad> selected = cell_selection_quads(*story, cell);
    for (const compose::SelectionQuad& q : selected)
        if (auto placed = placer.quad(q.page_index, q.corners)) overlay.text_selection.push_back(*placed);
    if (!caret_visible || !selected.empty()) return;
    if (const auto at = cell_caret_segment(*story, cell))
        if (auto placed = placer.segment(at->page_index, at->top, at->bottom)) overlay.caret = *placed;
}

}  // namespace quirel_app::editor::canvas_edit::overlay_parts
