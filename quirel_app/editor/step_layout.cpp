#include "quirel_app/editor/step_layout.hpp"

#include "quirel_app/editor/pages_redrawn.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "base/part_times.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/text_frame_scene.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Document;
using layout::model::Id;
using layout::scene::PagePlacement;

constexpr double row_gap = 48.0;

// Past the chunks two versions of a story share at the front, blocks are compared one by one for their
// decoration at most this far: an edited chunk holds fewer.
constexpr std::size_t kDecorationsComparedPastShared = 64;

// The document showing only the template: one empty page using it, two when facing, no sections.
std::optional<Document> template_copy(const Document& document, std::optional<Id> edited_template) {
    if (!edited_template) return std::nullopt;
    const bool exists = std::any_of(document.masters.begin(), document.masters.end(),
                                    [&](const layout::model::Master& m) { return m.id == *edited_template; });
    if (!exists) return std::nullopt;
    Document copy = layout::model::clone_document(document);
    layout::model::Page page;
    page.master = *edited_template;
    copy.pages = layout::model::PageList();
    copy.pages.push_back(page);
    if (copy.setup.facing) copy.pages.push_back(page);
    copy.sections.clear();
    return copy;
}

bool reusable(const StepLayout& previous, const Document& document, std::optional<Id> template_key,
              const layout::compose::CompositionJob& job) {
    return previous.document && previous.composition && previous.template_key == template_key &&
           previous.job == job && layout::model::eq_document(*previous.document, document);
}

// Everything of a document a page scene reads besides its page and the stories' composed text. The page
// count is not among it: pages added or removed after a page leave its scene as it was.
bool same_surroundings(const Document& a, const Document& b) {
    return a.setup == b.setup && a.info == b.info && a.masters == b.masters && a.layers == b.layers &&
           a.styles == b.styles && a.swatches == b.swatches && a.sections == b.sections &&
           a.assets == b.assets && a.variables == b.variables && a.extra == b.extra;
}

bool same_frame(const layout::compose::ChainFrame& a, const layout::compose::ChainFrame& b) {
    return !a.text_path && !b.text_path && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.transform == b.transform && a.page_index == b.page_index && a.item_id == b.item_id &&
           a.content_bottom == b.content_bottom && a.vertical_align == b.vertical_align &&
           a.auto_height == b.auto_height && a.from_template == b.from_template && a.overset == b.overset;
}

// Groups of indices in one flat list: group g is [offsets[g], offsets[g + 1]).
struct Groups {
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> items;

    // `group_of(i)` for each of `count` items; groups at or beyond `groups` are left out.
    template <typename GroupOf>
    Groups(std::size_t groups, std::size_t count, GroupOf group_of) : offsets(groups + 1, 0) {
        for (std::size_t i = 0; i < count; ++i)
            if (const std::size_t g = group_of(i); g < groups) ++offsets[g + 1];
        for (std::size_t g = 0; g < groups; ++g) offsets[g + 1] += offsets[g];
        items.resize(offsets[groups]);
        std::vector<std::size_t> next(offsets.begin(), offsets.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            if (const std::size_t g = group_of(i); g < groups) items[next[g]++] = i;
    }
    std::span<const std::size_t> operator[](std::size_t g) const {
        return std::span(items).subspan(offsets[g], offsets[g + 1] - offsets[g]);
    }
};

bool same_indices(std::span<const std::size_t> a, std::span<const std::size_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Positions [begin, end) in a list.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// The chain frame of each line, read in one walk: a line is large, and its frame is all the index needs.
std::vector<std::uint64_t> line_frames(const layout::compose::ComposedStory& story) {
    std::vector<std::uint64_t> frames;
    frames.reserve(story.lines.size());
    for (const layout::compose::StoryLine& line : story.lines) frames.push_back(line.chain_frame);
    return frames;
}

// The chain frames of a story by the page they lie on, and the lines of each frame. Lines flow through
// the frames in thread order, so a frame's lines are found by halving; grouping them is only the fallback
// for a story whose lines come out of that order.
class StoryIndex {
  public:
    StoryIndex(const layout::compose::ComposedStory& story, std::size_t pages)
        : story_(story), pages_(pages) {
        if (story.lines_in_frame_order) return;
        const std::vector<std::uint64_t> frames = line_frames(story);
        if (!std::is_sorted(frames.begin(), frames.end()))
            grouped_.emplace(story.frames.size(), frames.size(), [&](std::size_t i) { return frames[i]; });
    }

    bool in_order() const { return !grouped_; }

    Range lines_of_frame(std::size_t f) const {
        if (grouped_) {
            const auto lines = (*grouped_)[f];
            if (lines.empty()) return {};
            // Grouped lines stand in one run only when they are consecutive.
            if (lines.back() - lines.front() + 1 != lines.size()) return {SIZE_MAX, SIZE_MAX};
            return {lines.front(), lines.back() + 1};
        }
        const auto by_frame = [](const layout::compose::StoryLine& line, std::uint64_t frame) {
            return line.chain_frame < frame;
        };
        const auto first = std::lower_bound(story_.lines.begin(), story_.lines.end(), f, by_frame);
        auto last = first;
        while (last != story_.lines.end() && last->chain_frame == f) ++last;
        if (first == last) return {};
        return {static_cast<std::size_t>(first - story_.lines.begin()),
                static_cast<std::size_t>(last - story_.lines.begin())};
    }

    // Found by halving when the frames are in page order; otherwise grouped when first asked. An edit
    // asks only for the pages it may have changed, or none. Written into `out`, which a caller asking
    // for page after page keeps, so that a Return's thousand later pages make no list each.
    void frames_on_page(std::size_t page, std::vector<std::size_t>& out) const {
        out.clear();
        if (story_.frames_in_page_order) {
            const auto [first, last] = std::ranges::equal_range(story_.frames, std::uint64_t{page}, {},
                                                                &layout::compose::ChainFrame::page_index);
            out.resize(static_cast<std::size_t>(last - first));
            std::iota(out.begin(), out.end(), static_cast<std::size_t>(first - story_.frames.begin()));
            return;
        }
        if (!frames_)
            frames_.emplace(pages_, story_.frames.size(),
                            [&](std::size_t f) { return story_.frames[f].page_index; });
        const auto frames = (*frames_)[page];
        out.assign(frames.begin(), frames.end());
    }

  private:
    const layout::compose::ComposedStory& story_;
    std::size_t pages_;
    mutable std::optional<Groups> frames_;
    std::optional<Groups> grouped_;
};

// What an edit changed in one story's composition: the lines from the first to the last that are not the
// same objects as before, at the same place (an edit changes one run of lines, and when it changes how
// many there are, every line after it), and whether any paragraph's decoration changed.
struct StoryChange {
    Range lines{SIZE_MAX, SIZE_MAX};  // none when nothing changed
    // With lines in frame order: frames before this one, and after `frames_after`, hold only lines that
    // are the same, with the same lines on either side, in both compositions.
    std::size_t frames_before = 0;
    std::size_t frames_after = SIZE_MAX;
    // With lines in frame order and every line from the first changed one to the end changed (their count
    // changed): frames after this one hold only changed lines, and are drawn anew without being looked at.
    std::size_t changed_after = SIZE_MAX;
    // With lines in frame order: frames after `inside_from` and before `inside_to` hold, in both
    // compositions, only lines between the first and the last changed one, so they are drawn anew
    // without their lines being looked up.
    std::size_t inside_from = SIZE_MAX;
    std::size_t inside_to = 0;
    Range decorations;  // the blocks whose decoration may differ
};

// The elements two lists hold in the very same chunks at the same place: the chunks alike from the front,
// and those alike from the back that stand where they stood, told from the lists' tables alone. Chunks
// shared elsewhere are left out, and what they hold is compared as if it differed: after one edit, none.
template <typename T>
std::vector<base::SharedRun> same_place_runs(const base::CowVector<T>& a, const base::CowVector<T>& b) {
    std::vector<base::SharedRun> runs;
    const std::size_t front = same_front_chunks(a, b);
    if (front > 0) runs.push_back({0, 0, a.chunk_begin(front)});
    // Chunks alike from the back stand where they stood only in lists as long.
    std::size_t ca = a.chunk_count();
    if (a.size() == b.size())
        ca -= std::min({same_back_chunks(a, b), a.chunk_count() - front, b.chunk_count() - front});
    if (ca == a.chunk_count()) return runs;
    const std::size_t at = a.chunk_begin(ca);
    if (!runs.empty() && runs.back().count == at)
        runs.back().count = a.size();
    else
        runs.push_back({at, at, a.size() - at});
    return runs;
}

const std::string* block_text(const layout::compose::ComposedStory& story, std::uint64_t block) {
    return block < story.texts.size() ? story.texts[block].get() : nullptr;
}

// The blocks whose composed text the two may hold in other objects: all but those in chunks both hold at
// the same place. After an edit that is the edited chunk's few, however long the story.
class TextsApart {
  public:
    TextsApart(const layout::compose::ComposedTexts& now, const layout::compose::ComposedTexts& before) {
        same_ = same_place_runs(now, before);
    }
    // The first such block from `block` on.
    std::uint64_t next(std::uint64_t block) const {
        const base::SharedRun* run = holding(block);
        return run ? run->at_a + run->count : block;
    }
    // The last such block up to `block`, or none.
    std::optional<std::uint64_t> previous(std::uint64_t block) const {
        const base::SharedRun* run = holding(block);
        if (!run) return block;
        if (run->at_a == 0) return std::nullopt;
        return run->at_a - 1;
    }

  private:
    // Same-place runs neither touch nor overlap: adjacent ones are joined.
    const base::SharedRun* holding(std::uint64_t block) const {
        const auto after =
            std::upper_bound(same_.begin(), same_.end(), block,
                             [](std::uint64_t b, const base::SharedRun& run) { return b < run.at_a; });
        if (after == same_.begin()) return nullptr;
        const base::SharedRun& run = *std::prev(after);
        return block < run.at_a + run.count ? &run : nullptr;
    }
    std::vector<base::SharedRun> same_;
};

// The lines of [from, to), held by both as the same objects, that a run of lines numbered elsewhere shows
// with another text in the two: from the first such line to the end of the last, none when no line does.
// The run's lines rise in block number, so the first such block is sought from the front and the last from
// the back, each line range found by halving: after a Return every block of a long run differs, and only
// the two ends are wanted. Blocks whose texts both hold in a shared chunk are passed over unread.
std::optional<Range> text_changes(const layout::compose::ComposedStory& now,
                                  const layout::compose::ComposedStory& before, const TextsApart& apart,
                                  const layout::compose::LinesNumberedElsewhere& run, std::size_t from,
                                  std::size_t to) {
    const std::size_t low = std::max(from, run.line_begin);
    const std::size_t high = std::min(to, run.line_end);
    if (low >= high) return std::nullopt;
    const auto begin = now.lines.begin();
    const auto first = begin + static_cast<std::ptrdiff_t>(low);
    const auto last = begin + static_cast<std::ptrdiff_t>(high);
    const auto by_block = [](const layout::compose::StoryLine& line, std::uint64_t b) {
        return line.block < b;
    };
    // The lines of a block whose text differs, none when it has none in the run or shows the same text.
    const auto changed_lines = [&](std::uint64_t block) -> std::optional<Range> {
        if (block_text(now, block) == block_text(before, block)) return std::nullopt;
        const auto at = std::lower_bound(first, last, block, by_block);
        if (at == last || at->block != block) return std::nullopt;
        const auto end = std::lower_bound(at, last, block + 1, by_block);
        return Range{static_cast<std::size_t>(at - begin), static_cast<std::size_t>(end - begin)};
    };
    const std::uint64_t first_block = first->block;
    const std::uint64_t last_block = now.lines[high - 1].block;
    std::optional<Range> front;
    std::uint64_t block = apart.next(first_block);
    for (; block <= last_block && !front; block = apart.next(block + 1)) front = changed_lines(block);
    if (!front) return std::nullopt;
    for (std::optional<std::uint64_t> b = apart.previous(last_block); b && *b >= block;
         b = *b == 0 ? std::nullopt : apart.previous(*b - 1))
        if (const auto back = changed_lines(*b)) return Range{front->begin, back->end};
    return front;
}

// How many lines at the end lie past the pages an unfinished flow laid: an earlier step placed them, on
// pages that step's cells show.
std::size_t lines_past_unfinished(const layout::compose::ComposedStory& story) {
    if (!story.deferred_page || !story.lines_in_frame_order || !story.frames_in_page_order) return 0;
    const std::uint64_t page = *story.deferred_page;
    const auto first = std::partition_point(story.lines.begin(), story.lines.end(), [&](const auto& line) {
        return line.chain_frame < story.frames.size() && story.frames[line.chain_frame].page_index <= page;
    });
    return static_cast<std::size_t>(story.lines.end() - first);
}

// Lines alike at the front and the back; the back past an unfinished flow that numbers them elsewhere.
struct CommonLines {
    std::size_t front = 0;
    std::size_t back = 0;
    bool back_unfinished = false;
};

// The common lines at the front and the back: the same objects, showing the same text, at the same places
// counted from the front, or from each list's end. A line numbered for its own block shares its text's
// allocation, so only lines an unfinished flow left numbered for other blocks have their text looked up.
CommonLines common_lines(const layout::compose::ComposedStory& now,
                         const layout::compose::ComposedStory& before) {
    const std::size_t common = std::min(now.lines.size(), before.lines.size());
    std::size_t front = now.lines.common_front(before.lines);
    std::size_t back = now.lines.common_back(before.lines);
    if (now.numbered_elsewhere.empty() && before.numbered_elsewhere.empty())
        return {front, std::min(back, common - front)};
    // Lines numbered elsewhere are named by their place in each list, which is the same in both only
    // when the sizes are. After a Return they are the later pages' lines, which an unfinished flow left
    // where the step before placed them: their pages keep that step's cells, which show them with the
    // texts and decorations of their own paragraphs, not of the blocks their numbers name now.
    const std::size_t unfinished = std::min(back, lines_past_unfinished(now));
    if (now.lines.size() != before.lines.size()) {
        const std::size_t past = std::min(unfinished, common - front);
        return {front, past, past > 0};
    }
    std::size_t back_from = common - back;
    const TextsApart apart(now.texts, before.texts);
    for (const auto* story : {&now, &before})
        for (const auto& run : story->numbered_elsewhere) {
            if (const auto changed = text_changes(now, before, apart, run, 0, front)) front = changed->begin;
            if (const auto changed = text_changes(now, before, apart, run, back_from, common))
                back_from = changed->end;
        }
    const std::size_t checked = std::min(common - back_from, common - front);
    const std::size_t past = std::min(unfinished, common - front);
    return past > checked ? CommonLines{front, past, true} : CommonLines{front, checked, false};
}

// The blocks whose decoration may differ between two versions of a story, from the first to the last;
// empty when none does. Blocks the two still hold in the same chunks at the same place are the same
// blocks, so only the others are compared; when blocks were inserted or removed, every block from the
// first one not shared at the front may differ.
Range decoration_changes(const layout::model::Story& now, const layout::model::Story& before) {
    const std::size_t common = std::min(now.blocks.size(), before.blocks.size());
    const auto runs = same_place_runs(now.blocks, before.blocks);
    if (now.blocks.size() != before.blocks.size()) {
        const bool front = !runs.empty() && runs.front().at_a == 0 && runs.front().at_b == 0;
        std::size_t from = std::min(front ? runs.front().count : 0, common);
        // The edited chunk's blocks before the edit keep their decoration: without comparing them, a
        // Return has every page before it compared paragraph by paragraph.
        const std::size_t compared_to = std::min(common, from + kDecorationsComparedPastShared);
        while (from < compared_to && layout::scene::same_decoration(now.blocks[from], before.blocks[from]))
            ++from;
        return {from, SIZE_MAX};
    }
    Range out{SIZE_MAX, 0};
    auto compare = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!layout::scene::same_decoration(now.blocks[i], before.blocks[i])) {
                out.begin = std::min(out.begin, i);
                out.end = i + 1;
            }
    };
    std::size_t from = 0;
    for (const base::SharedRun& run : runs) {
        if (run.at_a != run.at_b) continue;
        compare(from, run.at_a);
        from = run.at_a + run.count;
    }
    compare(from, common);
    return out.begin == SIZE_MAX ? Range{} : out;
}

// Which page scenes of an earlier build still hold: the page, its surroundings and the composed text it
// shows are the very same. Composed lines count as the same only when they are the same shared
// objects, and stories with tables, footnotes or anchored objects are always drawn anew, so a reused
// scene is the scene a full build draws.
class SceneReuse {
  public:
    SceneReuse(const StepLayout& previous, const Document& document, const ComposedStories& composition)
        : previous_(previous), document_(document), composition_(composition) {
        usable_ = !previous.template_key && previous.document && previous.composition &&
                  previous.composition->size() == composition.size() &&
                  same_surroundings(*previous.document, document);
        for (std::size_t k = 0; usable_ && k < composition.size(); ++k) {
            const auto& a = composition[k];
            const auto& b = (*previous.composition)[k];
            usable_ = a.story_id == b.story_id && a.template_page == b.template_page && same_story(k);
        }
    }

    layout::scene::SharedPageSceneCell find(std::size_t page) {
        if (!usable_ || page >= previous_.page_scenes.size() || page >= previous_.document->pages.size())
            return nullptr;
        if (drawn_anew(page)) return nullptr;
        if (!(previous_.document->pages[page] == document_.pages[page])) return nullptr;
        for (std::size_t k = 0; k < composition_.size(); ++k)
            if (!same_text_on(k, page)) return nullptr;
        return previous_.page_scenes[page];
    }

    bool usable() const { return usable_; }

    // The pages `find` may not take over, in rising order, below `anew_from`; from it on every page is
    // drawn anew without a look, as after a Return every later page is. Every other page shows what it
    // showed, so its cell is kept without a look. Found from the pages that differ and the frames each
    // story's change reaches, never from a walk over the pages.
    struct PagesToCheck {
        std::vector<std::size_t> pages;
        std::size_t anew_from = 0;
    };
    PagesToCheck pages_to_check() {
        const std::size_t count = document_.pages.size();
        const std::size_t kept =
            std::min({count, previous_.page_scenes.size(), previous_.document->pages.size()});
        PagesToCheck out{{}, kept};
        add_changed_pages(previous_.document->pages, document_.pages, kept, out.pages);
        for (std::size_t k = 0; k < composition_.size(); ++k) add_story_pages(k, out.pages);
        sort_unique(out.pages);
        join_ranges(drawn_anew_);
        // The pages drawn anew that run on without a gap to the first page past the kept ones.
        auto first = std::partition_point(drawn_anew_.begin(), drawn_anew_.end(),
                                          [&](const Range& r) { return r.begin < out.anew_from; });
        if (first != drawn_anew_.begin() && std::prev(first)->end >= out.anew_from) {
            --first;
            out.anew_from = first->begin;
        }
        while (!out.pages.empty() && out.pages.back() >= out.anew_from) out.pages.pop_back();
        // The others drawn anew are found so by `find`.
        const std::size_t checked = out.pages.size();
        for (auto r = drawn_anew_.begin(); r != first; ++r)
            for (std::size_t page = r->begin; page < r->end; ++page) out.pages.push_back(page);
        std::inplace_merge(out.pages.begin(), out.pages.begin() + static_cast<std::ptrdiff_t>(checked),
                           out.pages.end());
        out.pages.erase(std::unique(out.pages.begin(), out.pages.end()), out.pages.end());
        return out;
    }

  private:
    static void sort_unique(std::vector<std::size_t>& pages) {
        if (!std::is_sorted(pages.begin(), pages.end())) std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    }

    // Sorted, with ranges that overlap or touch joined.
    static void join_ranges(std::vector<Range>& ranges) {
        std::sort(ranges.begin(), ranges.end(),
                  [](const Range& a, const Range& b) { return a.begin < b.begin; });
        std::size_t kept = 0;
        for (const Range& r : ranges) {
            if (kept > 0 && r.begin <= ranges[kept - 1].end)
                ranges[kept - 1].end = std::max(ranges[kept - 1].end, r.end);
            else
                ranges[kept++] = r;
        }
        ranges.resize(kept);
    }

    bool drawn_anew(std::size_t page) const {
        const auto after = std::partition_point(drawn_anew_.begin(), drawn_anew_.end(),
                                                [&](const Range& r) { return r.begin <= page; });
        return after != drawn_anew_.begin() && page < std::prev(after)->end;
    }

    // Pages below `kept` not held in the same chunk at the same place in both lists and not equal.
    static void add_changed_pages(const layout::model::PageList& before, const layout::model::PageList& now,
                                  std::size_t kept, std::vector<std::size_t>& out) {
        std::size_t from = 0;
        const auto compare = [&](std::size_t to) {
            for (std::size_t page = from; page < std::min(to, kept); ++page)
                if (!(before[page] == now[page])) out.push_back(page);
        };
        for (const base::SharedRun& run : same_place_runs(now, before)) {
            compare(run.at_a);
            from = std::max(from, run.at_a + run.count);
        }
        compare(kept);
    }

    // The pages of the frames a story's change may reach, in both compositions: with tables, footnotes,
    // inline objects, another frame count or lines out of order, every page the story shows. The last
    // frame is looked at after any change, as its overset mark may follow one anywhere.
    void add_story_pages(std::size_t k, std::vector<std::size_t>& out) {
        const auto& now = composition_[k];
        const auto& before = (*previous_.composition)[k];
        if (now.template_page) {
            out.push_back(*now.template_page);
            return;
        }
        const auto add_frame = [&](std::size_t f) {
            if (f < now.frames.size()) out.push_back(now.frames[f].page_index);
            if (f < before.frames.size()) out.push_back(before.frames[f].page_index);
        };
        const std::size_t frames = std::max(now.frames.size(), before.frames.size());
        if (frames == 0) return;
        const bool whole = now.frames.size() != before.frames.size() || !now.table_layouts.empty() ||
                           !before.table_layouts.empty() || !now.footnote_areas.empty() ||
                           !before.footnote_areas.empty() || !now.inline_objects.empty() ||
                           !before.inline_objects.empty();
        if (whole) {
            for (std::size_t f = 0; f < frames; ++f) add_frame(f);
            return;
        }
        const StoryChange& changed = change(k);
        if (changed.frames_before == SIZE_MAX) return;
        add_frame(frames - 1);
        // A page with a frame past `changed_after` in this composition fails `same_text_on` at that
        // frame, which lies within the change: after a Return that is every later page, and looking at
        // each of them would only find that out again. Only a page such a frame had before and has no
        // more is looked at.
        if (changed.changed_after != SIZE_MAX && changed.frames_after == SIZE_MAX) {
            for (std::size_t f = changed.frames_before; f <= changed.changed_after && f < frames; ++f)
                add_frame(f);
            const std::size_t first = changed.changed_after + 1;
            if (first >= frames) return;
            // With a frame on each page, in both, the pages of those frames are known from the first and
            // the last, without reading the frames between: a book's every page after a Return.
            if (now.frames_one_a_page && before.frames_one_a_page) {
                const std::size_t at = now.frames[first].page_index;
                const std::size_t was = before.frames[first].page_index;
                drawn_anew_.push_back({at, now.frames.back().page_index + 1});
                // Moved, every frame is on another page than before.
                if (was != at)
                    for (std::size_t page = was; page <= before.frames.back().page_index; ++page)
                        out.push_back(page);
                return;
            }
            for (std::size_t f = first; f < frames; ++f) {
                drawn_anew_.push_back({now.frames[f].page_index, now.frames[f].page_index + 1});
                if (before.frames[f].page_index != now.frames[f].page_index)
                    out.push_back(before.frames[f].page_index);
            }
            return;
        }
        std::size_t last = std::min(changed.frames_after, frames - 1);
        if (changed.changed_after != SIZE_MAX) last = frames - 1;
        for (std::size_t f = changed.frames_before; f <= last; ++f) add_frame(f);
    }

    // The story record but for its blocks, which are compared page by page: decorations read only the
    // paragraphs of the lines they draw, and of those only what `same_decoration` compares.
    bool same_story(std::size_t k) {
        const Id id = composition_[k].story_id;
        const auto* now = layout::model::find_story(document_, id);
        const auto* before = layout::model::find_story(*previous_.document, id);
        stories_.emplace_back(now, before);
        return now == before || (now && before && now->id == before->id && now->frames == before->frames &&
                                 now->extra == before->extra);
    }

    // The decorations of the paragraphs a frame's lines come from, in the story now and before.
    bool same_blocks(std::size_t k, Range lines) {
        const auto [now, before] = stories_[k];
        if (now == before || change(k).decorations.begin == change(k).decorations.end) return true;
        std::optional<std::uint64_t> last;
        for (std::size_t i = lines.begin; i < lines.end; ++i) {
            const std::uint64_t block = composition_[k].lines[i].block;
            if (block == last) continue;
            last = block;
            const bool in_now = block < now->blocks.size();
            if (in_now != (block < before->blocks.size())) return false;
            if (in_now && !layout::scene::same_decoration(now->blocks[block], before->blocks[block]))
                return false;
        }
        return true;
    }

    const std::pair<StoryIndex, StoryIndex>& index(std::size_t k) {
        if (index_.size() <= k) index_.resize(composition_.size());
        if (!index_[k]) {
            const std::size_t pages = document_.pages.size();
            index_[k].emplace(StoryIndex(composition_[k], pages),
                              StoryIndex((*previous_.composition)[k], pages));
        }
        return *index_[k];
    }

    bool same_text_on(std::size_t k, std::size_t page) {
        const auto& now = composition_[k];
        const auto& before = (*previous_.composition)[k];
        if (now.template_page && *now.template_page != page) return true;
        const auto& [index_now, index_before] = index(k);
        const StoryChange& changed = change(k);
        std::vector<std::size_t>& frames_now = frames_now_;
        std::vector<std::size_t>& frames_before = frames_before_;
        index_now.frames_on_page(page, frames_now);
        index_before.frames_on_page(page, frames_before);
        if (!now.template_page && frames_now.empty() && frames_before.empty()) return true;
        if (now.frames.size() != before.frames.size() || !now.table_layouts.empty() ||
            !before.table_layouts.empty() || !now.footnote_areas.empty() || !before.footnote_areas.empty() ||
            !now.inline_objects.empty() || !before.inline_objects.empty())
            return false;
        auto same_frame_text = [&](std::size_t f) {
            if (!same_frame(now.frames[f], before.frames[f])) return false;
            // Away from the change, a frame holds the same lines in both, with the same lines beside.
            if (f < changed.frames_before || f > changed.frames_after) return true;
            // A frame with no lines in either is counted with the changed ones: drawing it anew is
            // only work, never a wrong page.
            if (f > changed.inside_from && f < changed.inside_to) return false;
            // Finding a frame's lines reads them, and after a Return every later frame would be read.
            if (f > changed.changed_after) return false;
            const Range lines = index_now.lines_of_frame(f);
            if (lines.begin == SIZE_MAX || !(lines == index_before.lines_of_frame(f)) ||
                !same_blocks(k, lines))
                return false;
            if (lines.begin == lines.end) return true;
            // Decorations look at the lines on either side.
            const std::size_t low = lines.begin > 0 ? lines.begin - 1 : 0;
            const std::size_t high = std::min(lines.end, now.lines.size() - 1);
            return changed.lines.begin > high || low >= changed.lines.end;
        };
        if (now.template_page) {
            for (std::size_t f = 0; f < now.frames.size(); ++f)
                if (!same_frame_text(f)) return false;
            return true;
        }
        if (!same_indices(frames_now, frames_before)) return false;
        return std::all_of(frames_now.begin(), frames_now.end(), same_frame_text);
    }

    const StoryChange& change(std::size_t k) {
        if (changes_.size() <= k) changes_.resize(composition_.size());
        if (changes_[k]) return *changes_[k];
        const auto& now = composition_[k];
        const auto& before = (*previous_.composition)[k];
        const auto [front, back, back_unfinished] = common_lines(now, before);
        StoryChange out;
        // Where the common lines at the back start in each; past them the two differ only in where
        // their lines are counted from.
        const std::size_t end_now = now.lines.size() - back;
        const std::size_t end_before = before.lines.size() - back;
        const std::size_t end = std::max(end_now, end_before);
        if (front != end) out.lines = {front, end};
        const auto [story_now, story_before] = stories_[k];
        if (story_now != story_before && story_now && story_before)
            out.decorations = decoration_changes(*story_now, *story_before);
        // With the lines of both in frame order, a frame before the one of the last common line at the
        // front ends before it, and one after the frame of the first common line at the back starts
        // after it, in both: those lines are the same objects, in the same frames. Their paragraphs lie
        // before, or after, those lines' blocks.
        const auto& [index_now, index_before] = index(k);
        if (index_now.in_order() && index_before.in_order() && !now.template_page) {
            const bool no_decorations = out.decorations.begin == out.decorations.end;
            if (front == end) {
                if (no_decorations) out.frames_before = SIZE_MAX;
            } else {
                if (front > 0 && (no_decorations || now.lines[front - 1].block < out.decorations.begin))
                    out.frames_before = now.lines[front - 1].chain_frame;
                if (back > 0 &&
                    (no_decorations || back_unfinished || now.lines[end_now].block >= out.decorations.end))
                    out.frames_after = now.lines[end_now].chain_frame;
                // Lines moved by lines added or removed stand at other places in the two: frames that
                // hold them are drawn anew unless the back is known alike.
                const bool moved = end_now != end_before && out.frames_after == SIZE_MAX;
                if (front < now.lines.size() && (back == 0 || moved))
                    out.changed_after = now.lines[front].chain_frame;
                if (front < end_now && front < end_before) {
                    out.inside_from = std::max(now.lines[front].chain_frame, before.lines[front].chain_frame);
                    out.inside_to = std::min(now.lines[end_now - 1].chain_frame,
                                             before.lines[end_before - 1].chain_frame);
                }
            }
        }
        changes_[k] = out;
        return *changes_[k];
    }

    const StepLayout& previous_;
    const Document& document_;
    const ComposedStories& composition_;
    bool usable_ = false;
    std::vector<std::optional<std::pair<StoryIndex, StoryIndex>>> index_;
    std::vector<std::optional<StoryChange>> changes_;                                           // by story
    std::vector<std::pair<const layout::model::Story*, const layout::model::Story*>> stories_;  // by story
    // Pages `find` is known not to take over, as ranges, sorted and joined once `pages_to_check` has run.
    std::vector<Range> drawn_anew_;
    // The frames on the page last looked at, in each.
    std::vector<std::size_t> frames_now_;
    std::vector<std::size_t> frames_before_;
};

// What the pages of one step are drawn from, shared by their cells; the index of every frame's lines is
// made once, by the first page drawn.
class SceneInputs final : public layout::scene::PageDrawer {
  public:
    SceneInputs(std::shared_ptr<const Document> document, std::shared_ptr<const ComposedStories> composition)
        : document_(std::move(document)), composition_(std::move(composition)) {}

    layout::scene::PageScene draw(std::size_t page) const override {
        const base::PartTimer timer(base::TimedPart::page_scene);
        base::count_part(base::Counted::pages_drawn);
        std::call_once(indexed_, [this] { text_.emplace(*document_, *composition_); });
        return layout::scene::draw_page_items(*document_, *text_, page, false);
    }

  private:
    std::shared_ptr<const Document> document_;
    std::shared_ptr<const ComposedStories> composition_;
    mutable std::once_flag indexed_;
    mutable std::optional<layout::scene::ComposedText> text_;
};

// A new cell on this step's slot for every page from `from` on, the pages read in order.
void append_new_cells(StepLayout& result, const Document& document, std::size_t from) {
    result.new_cells_from = std::min(result.new_cells_from, from);
    if (from >= document.pages.size()) return;
    auto page = document.pages.begin() + static_cast<std::ptrdiff_t>(from);
    layout::scene::append_page_scene_cells(
        result.page_scenes, document.pages.size() - from,
        [&](std::size_t i) { return layout::scene::page_outline(document, *page++, from + i); },
        result.drawer_slot);
}

// Every page a new cell, drawn from `inputs`.
void draw_all_anew(StepLayout& result, const Document& document, layout::scene::SharedPageDrawer inputs) {
    result.drawer_slot = std::make_shared<const layout::scene::PageDrawerSlot>(inputs);
    result.drawer = std::move(inputs);
    result.page_scenes.clear();
    append_new_cells(result, document, 0);
    result.cells_through = layout::scene::last_cell_serial();
}

// Each page in `checked` that `reuse` does not find, and every page from `anew_from` on, gets a new cell
// on a slot of this step's own. The earlier slot is not pointed anywhere else, so the cells left on it go
// on drawing what they showed there until they are set right off this thread.
void take_over_apart(StepLayout& result, const StepLayout& previous, SceneReuse& reuse,
                     const Document& document, layout::scene::SharedPageDrawer inputs,
                     std::span<const std::size_t> checked, std::size_t anew_from) {
    result.drawer_slot = std::make_shared<const layout::scene::PageDrawerSlot>(inputs);
    const auto new_cell = [&](std::size_t page) {
        return layout::scene::make_page_scene_cell(layout::scene::page_outline(document, page),
                                                   result.drawer_slot);
    };
    layout::scene::SharedPageDrawer older = previous.held_drawer.lock();
    for (const std::size_t page : checked)
        if (page < anew_from && !reuse.find(page)) {
            const auto& cell = previous.page_scenes[page];
            cell->hold_drawer(older && cell->serial() <= previous.held_through ? older : previous.drawer);
            result.page_scenes.make_mut(page) = new_cell(page);
        }
    result.page_scenes.erase(result.page_scenes.begin() + static_cast<std::ptrdiff_t>(anew_from),
                             result.page_scenes.end());
    append_new_cells(result, document, anew_from);
    std::vector<std::weak_ptr<const layout::scene::PageDrawerSlot>> from{previous.drawer_slot};
    if (previous.cells_moving)
        for (auto& slot : previous.cells_moving->pending()) from.push_back(std::move(slot));
    result.cells_moving =
        std::make_shared<const layout::scene::CellMove>(std::move(from), result.drawer_slot);
    result.held_drawer = older;
    result.held_through = previous.held_through;
    layout::scene::start_cell_move(
        result.cells_moving,
        {previous.page_scenes, anew_from, std::move(older), previous.held_through, previous.drawer},
        result.page_scenes, anew_from);
    result.drawer = std::move(inputs);
    result.cells_through = layout::scene::last_cell_serial();
}

// The cells of `previous`, those of the pages `reuse` finds changed replaced. The cells taken over draw
// from their slot, which is pointed at this step's inputs once: a cell taken over before it is drawn
// would otherwise keep its step's whole composition for as long as later steps take it over.
void take_over_cells(StepLayout& result, const StepLayout& previous, SceneReuse& reuse,
                     const Document& document, layout::scene::SharedPageDrawer inputs) {
    result.page_scenes = previous.page_scenes;
    const std::size_t count = document.pages.size();
    if (result.page_scenes.size() > count) result.page_scenes.resize(count);
    while (result.page_scenes.size() < count) result.page_scenes.push_back(nullptr);
    // A slot another step has moved on from still holds cells of that step, which need not show the
    // pages as this one does: this step's cells move to a slot of their own.
    const bool newest =
        previous.drawer_slot && previous.drawer && previous.drawer_slot->drawer() == previous.drawer;
    const auto [checked, anew_from] = reuse.pages_to_check();
    // With every page from `anew_from` on drawn anew, the earlier step's slot is left drawing what it
    // showed: its cells this step replaces need not be held one by one, and those it takes over show
    // their pages alike, until they are moved to this step's slot off this thread.
    if (newest && anew_from < std::min(count, previous.page_scenes.size())) {
        take_over_apart(result, previous, reuse, document, std::move(inputs), checked, anew_from);
        return;
    }
    result.drawer_slot =
        newest ? previous.drawer_slot : std::make_shared<const layout::scene::PageDrawerSlot>(inputs);
    result.cells_moving = newest ? previous.cells_moving : nullptr;
    // The earlier step's cell goes on drawing what it showed there, whatever becomes of the slot. Any step
    // from the one that made the cell on shows its page alike, so through a run of steps one drawer serves
    // every cell replaced that is as old as that drawer's step: a canvas still showing an early step of the
    // run keeps that step's composition, not one for every step after it.
    layout::scene::SharedPageDrawer held = newest ? previous.held_drawer.lock() : nullptr;
    std::uint64_t held_through = previous.held_through;
    const auto let_go = [&](const layout::scene::SharedPageSceneCell& cell) {
        if (!newest) {
            cell->hold_drawer();
            return;
        }
        if (!held || cell->serial() > held_through) {
            held = previous.drawer;
            held_through = previous.cells_through;
        }
        cell->hold_drawer(held);
    };
    const auto new_cell = [&](std::size_t page) {
        return layout::scene::make_page_scene_cell(layout::scene::page_outline(document, page),
                                                   result.drawer_slot);
    };
    for (const std::size_t page : checked) {
        if (reuse.find(page)) continue;
        if (page < previous.page_scenes.size()) let_go(previous.page_scenes[page]);
        result.page_scenes.make_mut(page) = new_cell(page);
    }
    // Every page from `anew_from` on has a new cell: the list is cut there and filled again, which
    // copies no chunk to replace it.
    if (anew_from < count) {
        auto cell = previous.page_scenes.begin();
        cell += static_cast<std::ptrdiff_t>(anew_from);
        for (std::size_t page = anew_from; page < std::min(count, previous.page_scenes.size());
             ++page, ++cell)
            let_go(*cell);
        result.page_scenes.erase(result.page_scenes.begin() + static_cast<std::ptrdiff_t>(anew_from),
                                 result.page_scenes.end());
        append_new_cells(result, document, anew_from);
    }
    if (!newest)
        for (const auto& cell : result.page_scenes) cell->draw_from(result.drawer_slot);
    result.drawer_slot->point_to(inputs);
    result.drawer = std::move(inputs);
    result.cells_through = layout::scene::last_cell_serial();
    result.held_drawer = held;
    result.held_through = held_through;
}

}  // namespace

std::vector<PagePlacement> page_placements(const Document& document) {
    std::vector<PagePlacement> placements;
    placements.reserve(document.pages.size());
    const bool facing = document.setup.facing;
    double y = 0;
    const auto spreads = layout::model::page_spreads(facing, document.pages.size());
    for (std::size_t s = 0; s < spreads.size(); ++s) {
        const auto& spread = spreads[s];
        double row_height = 0;
        for (std::size_t page : spread) {
            const double height = layout::model::page_size(document, page).height;
            if (!std::isnan(height)) row_height = std::max(row_height, height);
        }
        double x = 0;
        if (facing) {
            // Left-hand pages lead the spread and lie left of the spine.
            for (std::size_t page : spread) {
                if (page % 2 == 0) break;
                x -= layout::model::page_size(document, page).width;
            }
        }
        for (std::size_t page : spread) {
            const auto size = layout::model::page_size(document, page);
            placements.push_back({x, y, size.width, size.height, page, s});
            x += size.width;
        }
        y += row_height + row_gap;
    }
    return placements;
}

std::vector<PagePlacement> template_placements(const Document& document) {
    const double w = document.setup.width;
    const double h = document.setup.height;
    if (document.setup.facing) return {{-w, 0, w, h, 1, 0}, {0, 0, w, h, 0, 0}};
    return {{0, 0, w, h, 0, 0}};
}

StepLayout lay_out_step(TextContext& context, const doc_format::DocumentState& state,
                        std::optional<Id> edited_template, std::uint64_t change_counter,
                        const StepLayout* previous, std::optional<std::uint64_t> edit_count) {
    const base::PartTimer timer(base::TimedPart::step_layout);
    std::optional<Document> substituted = template_copy(state.layout, edited_template);
    const std::optional<Id> template_key = substituted ? edited_template : std::nullopt;
    const layout::compose::CompositionJob job{context.name, layout::compose::today_utc()};
    const Document& source = substituted ? *substituted : state.layout;

    StepLayout result;
    result.template_key = template_key;
    result.change_counter = change_counter;
    result.job = job;
    result.edit_count = edit_count;
    const bool edited_since = edit_count && previous && previous->edit_count != edit_count;
    if (previous && !previous->unfinished_from_page && !edited_since &&
        reusable(*previous, source, template_key, job)) {
        result.page_scenes = previous->page_scenes;
        result.placements = previous->placements;
        result.document = previous->document;
        result.composition = previous->composition;
        result.template_document = previous->template_document;
        result.drawer = previous->drawer;
        result.drawer_slot = previous->drawer_slot;
        result.cells_through = previous->cells_through;
        result.held_drawer = previous->held_drawer;
        result.held_through = previous->held_through;
        result.cells_moving = previous->cells_moving;
        return result;
    }

    auto document = std::make_shared<const Document>(
        substituted ? std::move(*substituted) : layout::model::clone_document(state.layout));
    auto composition = std::make_shared<const ComposedStories>(
        layout::compose::compose_document(*context.layout, *document, job));
    for (const auto& story : *composition)
        if (story.deferred_page)
            result.unfinished_from_page =
                std::min(result.unfinished_from_page.value_or(UINT64_MAX), *story.deferred_page);
    // Pages drawn anew are drawn when first shown, mostly by the canvas's render threads.
    const auto inputs = std::make_shared<const SceneInputs>(document, composition);
    std::optional<SceneReuse> reuse;
    if (previous && !template_key && previous->job == job) reuse.emplace(*previous, *document, *composition);
    if (reuse && reuse->usable())
        take_over_cells(result, *previous, *reuse, *document, inputs);
    else
        draw_all_anew(result, *document, inputs);
    // Placements follow only from the pages and the setup.
    if (!template_key && previous && !previous->template_key && previous->document &&
        previous->document->setup == document->setup && previous->document->pages == document->pages)
        result.placements = previous->placements;
    else
        result.placements = template_key ? template_placements(*document) : page_placements(*document);
    if (template_key) result.template_document = document;
    result.document = std::move(document);
    result.composition = std::move(composition);
    return result;
}

StepLayout with_pages_redrawn(const StepLayout& previous, std::shared_ptr<const Document> document,
                              std::span<const std::size_t> pages) {
    StepLayout result = previous;
    result.new_cells_from = SIZE_MAX;
    auto inputs = std::make_shared<const SceneInputs>(document, previous.composition);
    for (const std::size_t page : pages)
        if (page < result.page_scenes.size()) {
            // The slot may move on from `previous` to a step that draws this page otherwise.
            previous.page_scenes[page]->hold_drawer();
            result.page_scenes.make_mut(page) =
                layout::scene::make_page_scene_cell(layout::scene::page_outline(*document, page), inputs);
        }
    result.document = std::move(document);
    result.cells_through = layout::scene::last_cell_serial();
    return result;
}

}  // namespace quirel_app::editor
