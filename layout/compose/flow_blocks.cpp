#include "layout/compose/flow_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>
#include <utility>

#include "layout/compose/paragraph_preparation.hpp"
#include "text_engine/layout_paragraphs.hpp"
#include "text_engine/paragraph_layout.hpp"

namespace layout::compose {

namespace {

using text_engine::LayoutCursor;
using text_engine::TextRegion;

const model::Para* para_at(const FlowArguments& args, std::size_t i) {
    return std::get_if<model::Para>(&(*args.blocks)[i]);
}

bool keeps_with_next(const FlowArguments& args, std::size_t i) {
    if (para_at(args, i) == nullptr) return false;
    return (*args.resolved)[i]->paragraph.style.keep.with_next > 0;
}

// The paragraph as layout takes it, made on first use: most of a run is never laid out when the flow
// meets its cached results again. The slots too are made only as far as read, since a run may reach
// to the end of a book while a key lays out a few of its paragraphs; a deque keeps earlier ones in place.
class LayoutInputs {
  public:
    LayoutInputs(const FlowArguments& args, std::size_t first, std::size_t last)
        : args_(args), first_(first), size_(last - first) {}

    std::size_t size() const { return size_; }

    const text_engine::ParagraphInput& operator[](std::size_t j) {
        if (slots_.size() <= j) slots_.resize(j + 1);
        Slot& slot = slots_[j];
        if (slot.use != nullptr) return *slot.use;
        const ExpandedBlock& block = *(*args_.resolved)[first_ + j];
        const text_engine::ParagraphInput* source = &block.paragraph;
        if (block.empty) {
            slot.owned.emplace();
            slot.owned->style = block.paragraph.style;
            source = &*slot.owned;
        }
        if (auto safe = text_engine::normalized_paragraph(*source)) slot.owned = std::move(*safe);
        slot.use = slot.owned ? &*slot.owned : source;
        return *slot.use;
    }

  private:
    struct Slot {
        const text_engine::ParagraphInput* use = nullptr;
        std::optional<text_engine::ParagraphInput> owned;
    };
    const FlowArguments& args_;
    std::size_t first_;
    std::size_t size_;
    std::deque<Slot> slots_;
};

// Moves the cursor for a paragraph that asks to start in a new column, frame or page; false when there
// is no such region.
bool forced_start(const FlowArguments& args, model::ParaStart start, LayoutCursor& cursor) {
    const auto& regions = *args.regions;
    const std::size_t count = regions.size();
    std::size_t target = count;
    const std::size_t here = std::min<std::size_t>(cursor.region, count);
    const std::uint64_t frame = here < count ? regions[here].frame : UINT64_MAX;
    switch (start) {
        case model::ParaStart::Anywhere:
            return true;
        case model::ParaStart::NextColumn:
            target = here + 1;
            break;
        case model::ParaStart::NextFrame:
            for (std::size_t i = 0; i < count; ++i)
                if (regions[i].frame > frame || frame == UINT64_MAX) {
                    target = frame == UINT64_MAX ? count : i;
                    break;
                }
            break;
        case model::ParaStart::NextPage: {
            const auto& chain = *args.chain;
            const std::uint64_t page = frame < chain.size() ? chain[frame].page_index : 0;
            for (std::size_t i = 0; i < count; ++i)
                if (regions[i].frame < chain.size() && chain[regions[i].frame].page_index > page) {
                    target = i;
                    break;
                }
            break;
        }
    }
    if (target >= count) return false;
    cursor = LayoutCursor{};
    cursor.region = target;
    return true;
}

struct RunState {
    LayoutCursor cursor;
    float carried = 0.0f;
    std::size_t lines = 0;
};

// Past this a flow's working list is let go rather than kept: a whole book's composition grows it to
// megabytes, an edit's to some tens of kilobytes.
constexpr std::size_t kMostScratchBytes = std::size_t{1} << 20;

template <typename T>
void give_back_scratch(std::vector<T>&& spent, std::vector<T>& kept) {
    spent.clear();
    if (spent.capacity() * sizeof(T) <= kMostScratchBytes && spent.capacity() > kept.capacity())
        kept = std::move(spent);
}

// Moves the lines out of `lines` into the block's result.
void emit_result(const FlowArguments& args, std::size_t block, std::span<text_engine::ComposedLine> lines,
                 const LayoutCursor& start, const StoryCacheEntry& entry, std::vector<BlockResult>& fresh) {
    const ExpandedBlock& resolved = *(*args.resolved)[block];
    // The text and link ranges are the expansion's own, shared with the entry's memo rather than copied.
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const std::vector<LinkRange>> links;
    if (block < entry.expansions.size() && entry.expansions[block].expanded.get() == &resolved) {
        const std::shared_ptr<const ExpandedBlock>& expanded = entry.expansions[block].expanded;
        text = std::shared_ptr<const std::string>(expanded, &expanded->paragraph.text);
        links = std::shared_ptr<const std::vector<LinkRange>>(expanded, &expanded->links);
    } else {
        text = std::make_shared<const std::string>(resolved.paragraph.text);
        links = std::make_shared<const std::vector<LinkRange>>(resolved.links);
    }
    auto run = std::make_shared<StoryLines::Run>();
    run->reserve(lines.size());
    for (auto& line : lines) {
        // The story's block index rather than the index within the run laid out, which depends on where
        // recomposition restarted.
        line.paragraph = block;
        const std::uint64_t frame = line.frame;
        run->push_back(StoryLine{std::move(line), links, block, frame});
    }
    BlockLines content = BlockLines::of(std::move(run), std::move(text));
    BlockResult result;
    if (resolved.page_dependent) result.page = resolved.page;
    result.content = std::move(content);
    result.start = start;
    result.content_key = (*args.content_keys)[block];
    const model::Para* para = para_at(args, block);
    result.started_anew = para != nullptr && para->start != model::ParaStart::Anywhere;
    fresh.push_back(std::move(result));
}

enum class RunEnd { Done, Overflow, Resynced, Deferred };

// A flow past the pages needed now is left for later passes only when that spares this many blocks.
constexpr std::size_t kDeferredAtLeast = 64;

// The cached results after the restart point, kept to be taken back once the flow meets them again. They
// stay where they are among the old results: the flow's new ones are set in among them at its end.
struct StaleTail {
    const base::CowVector<BlockResult>* results = nullptr;  // the old results; from `origin` on,
    std::size_t count = 0;                                  // these many are kept
    std::size_t origin = 0;
    std::size_t reusable_from = SIZE_MAX;  // from this block on every key is that of the old block
    std::size_t from_region = 0;           // only old results that start in this region or later hold
    std::ptrdiff_t shift = 0;              // blocks inserted (or, below zero, removed) before them
    bool resyncable = false;               // the flow may take the whole tail back once it meets it
    std::size_t resync_before = SIZE_MAX;  // blocks from here on may hold lines numbered as before a shift
    std::size_t stopped_at = 0;            // the block the flow stopped before, once resynced or deferred
    std::size_t kept_from = SIZE_MAX;      // then the old block whose result is kept, with all after it
    LayoutCursor end;
    bool overset = false;
    // The first region from which every region has the same plain shape and width.
    std::size_t uniform_from = SIZE_MAX;
    // The last page that must be composed now; past it the flow may stop and keep the tail as it was.
    std::optional<std::uint64_t> needed_through_page;

    const BlockResult* at(std::size_t block) const {
        if (block < reusable_from) return nullptr;
        const std::ptrdiff_t old = static_cast<std::ptrdiff_t>(block) - shift;
        if (old < static_cast<std::ptrdiff_t>(origin)) return nullptr;
        const std::size_t k = static_cast<std::size_t>(old) - origin;
        if (k >= count) return nullptr;
        const BlockResult& result = (*results)[origin + k];
        return result.start.region >= from_region ? &result : nullptr;
    }
};

}  // namespace

std::size_t uniform_regions_from(const std::vector<TextRegion>& regions) {
    std::size_t from = regions.size();
    // A baseline grid matters only to paragraphs aligned to it, which never move their lines.
    auto plain = [](const TextRegion& r) { return !r.shape_polygon && r.wrap_polygons.empty(); };
    while (from > 0 && plain(regions[from - 1]) && regions[from - 1].x0 == regions.back().x0 &&
           regions[from - 1].x1 == regions.back().x1)
        --from;
    return from;
}

namespace {

// The lines of an old result that may move to a new place unbroken: it was laid in uniform regions,
// ending at least two regions before the last.
std::optional<std::vector<const text_engine::ComposedLine*>> movable_lines(
    const BlockResult& old, const StaleTail& stale, const std::vector<TextRegion>& regions,
    const LayoutCursor& at) {
    const auto* content = std::get_if<BlockLines>(&old.content);
    if (content == nullptr || content->lines->empty() || old.start.region < stale.uniform_from ||
        at.region < stale.uniform_from)
        return std::nullopt;
    const text_engine::ComposedLine& last = content->lines->back().line;
    std::size_t region = old.start.region;
    while (region < regions.size() &&
           (regions[region].frame != last.frame || regions[region].column != last.column))
        ++region;
    if (region + 2 >= regions.size()) return std::nullopt;
    std::vector<const text_engine::ComposedLine*> lines;
    lines.reserve(content->lines->size());
    for (const StoryLine& line : *content->lines) lines.push_back(&line.line);
    return lines;
}

// Paragraphs laid one by one before the rest of a run is prepared ahead, when the flow may soon meet
// its cached results again.
constexpr std::size_t kLaidBeforePreparingAhead = 4;
// Shorter runs are laid one by one.
constexpr std::size_t kShortestRunAhead = 8;

// The region whose width lines are assumed to get when breaks are chosen ahead: the one the run starts
// in when it is a plain rectangle, else the first that is.
std::optional<TextRegion> guess_region(const std::vector<TextRegion>& regions, std::uint64_t from) {
    auto plain = [](const TextRegion& r) { return !r.shape_polygon && r.wrap_polygons.empty(); };
    if (from < regions.size() && plain(regions[from])) return regions[from];
    for (const auto& region : regions)
        if (plain(region)) return region;
    return std::nullopt;
}

// Once input is waiting, the pages needed now end with the one the flow has reached.
void note_waiting_input(LayoutContext& context, const FlowArguments& args, StaleTail& stale,
                        const LayoutCursor& at) {
    if (!stale.needed_through_page || !context.input_waiting || at.region >= args.regions->size()) return;
    const std::uint64_t frame = (*args.regions)[at.region].frame;
    if (frame >= args.chain->size()) return;
    const std::uint64_t page = (*args.chain)[frame].page_index;
    if (page < *stale.needed_through_page && context.input_waiting()) stale.needed_through_page = page;
}

// Whether the flow may stop before `block`, which goes at `at` and lay at `old.start` before: both lie
// past the pages needed now (so those pages show no old line), and enough of the story after it still has
// its old results to make stopping worth it.
bool deferrable(const FlowArguments& args, const StaleTail& stale, std::size_t block, const BlockResult& old,
                const LayoutCursor& at) {
    if (!stale.needed_through_page) return false;
    const auto past_needed = [&](std::uint64_t region) {
        if (region >= args.regions->size()) return false;
        const std::uint64_t frame = (*args.regions)[region].frame;
        return frame < args.chain->size() && (*args.chain)[frame].page_index > *stale.needed_through_page;
    };
    if (!past_needed(at.region) || !past_needed(old.start.region)) return false;
    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(block) - stale.shift;
    return static_cast<std::ptrdiff_t>(stale.origin + stale.count) - from >=
           static_cast<std::ptrdiff_t>(kDeferredAtLeast);
}

// Whether the paragraph laid from starts[j - 1], kept with the first `keep` lines of the next one, was
// parted from them: they are not all in the frame and column where it ends. One that starts its
// frame or column stays as it is.
bool split_from_next(const std::vector<RunState>& starts, const std::vector<text_engine::ComposedLine>& lines,
                     std::size_t j, std::size_t keep) {
    const std::size_t prev_first = starts[j - 1].lines;
    const std::size_t prev_end = starts[j].lines;
    const std::size_t own_end = lines.size();
    const bool previous_at_top = starts[j - 1].cursor.has_position == 0;
    if (keep == 0 || own_end <= prev_end || previous_at_top) return false;
    if (prev_end <= prev_first) return true;
    const auto& last_line = lines[prev_end - 1];
    const auto& first_line = lines[prev_first];
    const bool unsplit = first_line.frame == last_line.frame && first_line.column == last_line.column;
    for (std::size_t i = prev_end; i < std::min(own_end, prev_end + keep) && unsplit; ++i)
        if (lines[i].frame != last_line.frame || lines[i].column != last_line.column) return true;
    return false;
}

// Where block starts as its cached result did, the flow stops: it is in step again with the old results,
// or it may leave the rest for later.
std::optional<RunEnd> meets_old_result(const FlowArguments& args, const StaleTail& stale, std::size_t block,
                                       const LayoutCursor& at, float carried) {
    LayoutCursor here = at;
    here.carried_space = carried;
    const BlockResult* old = stale.at(block);
    const bool same_key = old != nullptr && old->content_key == (*args.content_keys)[block];
    if (same_key && stale.resyncable && block < stale.resync_before && same_cursor(old->start, here))
        return RunEnd::Resynced;
    if (same_key && deferrable(args, stale, block, *old, at)) return RunEnd::Deferred;
    return std::nullopt;
}

// Hands each placed paragraph its lines, and leaves the cursor where the flow goes on.
RunEnd finish_run(const FlowArguments& args, std::size_t first, std::size_t count,
                  const std::vector<RunState>& starts, text_engine::LayoutResult& result, LayoutCursor at,
                  float carried, RunEnd end, LayoutCursor& cursor, const StoryCacheEntry& entry,
                  std::vector<BlockResult>& fresh, StaleTail& stale) {
    const std::size_t placed = std::min(starts.size(), count);
    // The run lays its paragraphs in order, so each one's lines lie together: they move from the run's
    // list straight into the paragraph's result.
    const std::span<text_engine::ComposedLine> lines = result.lines;
    std::size_t from = 0;
    for (std::size_t k = 0; k < placed; ++k) {
        while (from < lines.size() && lines[from].paragraph < k) ++from;
        std::size_t to = from;
        while (to < lines.size() && lines[to].paragraph == k) ++to;
        LayoutCursor start = starts[k].cursor;
        start.carried_space = starts[k].carried;
        emit_result(args, first + k, lines.subspan(from, to - from), start, entry, fresh);
        from = to;
    }
    if (end == RunEnd::Deferred || end == RunEnd::Resynced) stale.stopped_at = first + placed;
    if (end == RunEnd::Deferred) {
        // The blocks from here on keep their old results until a later pass goes on from `cursor`.
        stale.kept_from = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first + placed) - stale.shift);
        stale.count = 0;
        cursor = at;
        cursor.carried_space = carried;
        return end;
    }
    if (end == RunEnd::Resynced) {
        stale.kept_from = first + placed;
        stale.count = 0;
        cursor = stale.end;
        return end;
    }
    cursor = at;
    cursor.carried_space = end == RunEnd::Overflow ? 0.0f : carried;
    return end;
}

// Lays paragraphs [first, last) one by one on shared regions, with the same keep-with-next retries as a
// single call of the text engine. Stops early when a paragraph starts where its cached result did.
RunEnd flow_paragraph_run(LayoutContext& context, const FlowArguments& args, std::size_t first,
                          std::size_t last, const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                          const StoryCacheEntry& entry, std::vector<BlockResult>& fresh, StaleTail& stale) {
    LayoutInputs inputs(args, first, last);
    const text_engine::HyphenationContext hyphenation{&context.hyphenation, args.language};
    text_engine::LayoutResult result;
    result.lines = std::exchange(context.flow_scratch.lines, {});
    LayoutCursor at = cursor;
    at.region = std::min<std::uint64_t>(at.region, regions.size());
    if (!std::isfinite(at.y)) at.has_position = 0;
    float carried = std::isfinite(at.carried_space) && at.carried_space > 0.0f ? at.carried_space : 0.0f;
    at.carried_space = 0.0f;
    // Grown as the flow goes: it mostly meets an old result within a few paragraphs of a run that may
    // reach the story's end.
    std::vector<text_engine::RelayoutRequest> requests;
    std::vector<RunState> starts;
    const std::size_t budget = 2 * inputs.size() + 8;
    std::size_t retries = 0;
    std::size_t laid = 0;
    // Of those, the ones laid where the old results hold: before that region (in frames that changed) they
    // must all be laid anyway, and the flow meets the old results soon after it.
    std::size_t laid_where_kept = 0;
    RunEnd end = RunEnd::Done;

    // Once the run looks long enough, paragraphs are prepared ahead on worker threads. Where a cached
    // result may be met again soon, a few paragraphs are laid first so that a small edit costs no more.
    std::optional<PreparedAhead> ahead;
    std::size_t ahead_from = 0;
    const std::size_t warm_up = stale.count == 0 ? 0 : kLaidBeforePreparingAhead;
    const bool may_prepare_ahead = preparation_concurrency() > 1;
    bool moving = false;  // old lines are being moved: preparing the rest ahead would mostly be wasted

    std::size_t j = 0;
    while (j < inputs.size()) {
        if (!ahead && may_prepare_ahead && !moving && laid_where_kept >= warm_up &&
            inputs.size() - j >= kShortestRunAhead) {
            if (!context.worker_fonts) context.worker_fonts = make_worker_fonts(context.fonts);
            ahead_from = j;
            ahead.emplace(
                *context.worker_fonts, hyphenation, inputs.size() - j,
                [&inputs, from = j](std::size_t k) -> const text_engine::ParagraphInput& {
                    return inputs[from + k];
                },
                guess_region(regions, at.region), context.build_lines_ahead);
        }
        if (requests.size() <= j) requests.resize(j + 1);
        starts.resize(j);
        starts.push_back({at, carried, result.lines.size()});
        if (j > 0 && requests[j].forced_break == 0 && inputs[j - 1].style.keep.with_next == 0) {
            note_waiting_input(context, args, stale, at);
            if (const auto met = meets_old_result(args, stale, first + j, at, carried)) {
                starts.pop_back();
                end = *met;
                break;
            }
        }
        text_engine::RelayoutRequest request = requests[j];
        request.allow_keep = retries < budget && requests[j].forced_break == 0 ? 1 : 0;
        // An unchanged paragraph in regions all alike breaks as it did: its old lines only move.
        std::optional<text_engine::ParagraphOutcome> moved;
        if (const BlockResult* old = stale.at(first + j);
            old != nullptr && old->content_key == (*args.content_keys)[first + j]) {
            if (const auto lines = movable_lines(*old, stale, regions, at))
                moved = text_engine::move_paragraph_lines(j, inputs[j], *lines, regions, at, carried, request,
                                                          result);
        }
        if (moved) moving = true;
        const text_engine::PreparedParagraph* prepared =
            !moved && ahead && j >= ahead_from ? ahead->at(j - ahead_from) : nullptr;
        text_engine::ParagraphOutcome outcome =
            moved                 ? std::move(*moved)
            : prepared != nullptr ? text_engine::layout_prepared_paragraph(j, inputs[j], *prepared, regions,
                                                                           at, carried, request, result)
                                  : text_engine::layout_paragraph(j, inputs[j], regions, at, carried, request,
                                                                  context.fonts, hyphenation, result);
        if (!moved) {
            ++laid;
            if (starts[j].cursor.region >= stale.from_region) ++laid_where_kept;
        }
        auto restore = [&](std::size_t k) {
            at = starts[k].cursor;
            carried = starts[k].carried;
            result.lines.resize(starts[k].lines);
        };
        if (const auto* relayout = std::get_if<text_engine::ParagraphRelayout>(&outcome)) {
            requests[j] = text_engine::RelayoutRequest{1, relayout->line, 0};
            restore(j);
            ++retries;
            continue;
        }
        if (retries < budget && j > 0 && requests[j - 1].forced_break == 0) {
            const std::size_t keep = inputs[j - 1].style.keep.with_next;
            const bool relay = split_from_next(starts, result.lines, j, keep);
            if (relay) {
                requests[j - 1] = text_engine::RelayoutRequest{1, 0, 0};
                restore(j - 1);
                ++retries;
                j -= 1;
                continue;
            }
        }
        if (std::holds_alternative<text_engine::ParagraphOverflow>(outcome)) {
            carried = 0.0f;
            end = RunEnd::Overflow;
            break;
        }
        carried = std::max(inputs[j].style.space_after, 0.0f);
        ++j;
    }
    context.paragraphs_this_pass += laid;
    context.paragraphs_total += laid;

    const RunEnd finished =
        finish_run(args, first, inputs.size(), starts, result, at, carried, end, cursor, entry, fresh, stale);
    give_back_scratch(std::move(result.lines), context.flow_scratch.lines);
    return finished;
}

// The old results before `front`, then the flow's new ones, then the old ones from `kept_from` on (none
// when past the end). The list is rebuilt only about its ends when the new ones are not as many as those
// they replace; the chunks of the old results after stay as they are. The emptied list of the new ones is
// kept in `spare` for the next flow.
void splice_results(base::CowVector<BlockResult>& old, std::size_t front, std::vector<BlockResult>&& fresh,
                    std::size_t kept_from, std::vector<BlockResult>& spare) {
    if (front == 0 && kept_from >= old.size()) {
        old = std::move(fresh);
        return;
    }
    kept_from = std::clamp(kept_from, front, old.size());
    const std::size_t replaced = kept_from - front;
    const std::size_t in_place = std::min(replaced, fresh.size());
    for (std::size_t k = 0; k < in_place; ++k) old.make_mut(front + k) = std::move(fresh[k]);
    const auto at = old.begin() + static_cast<std::ptrdiff_t>(front + in_place);
    if (fresh.size() > replaced)
        old.insert(at, std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(in_place)),
                   std::make_move_iterator(fresh.end()));
    else if (replaced > in_place)
        old.erase(at, old.begin() + static_cast<std::ptrdiff_t>(kept_from));
    give_back_scratch(std::move(fresh), spare);
}

// The first region from which the old results still hold: all of them when the frames are as before.
// When only some frames changed (one moved, say) and every frame keeps its page and its regions' count,
// those after the last changed one lay their lines as before from the same cursor, at the same region
// indices. The pages must run in chain order too, or a paragraph that starts on a next page may go back
// to a changed frame after them. None otherwise.
std::optional<std::size_t> regions_kept_from(const FlowArguments& args, const StoryCacheEntry& entry,
                                             bool frames_same) {
    if (frames_same) return 0;
    const std::vector<std::uint64_t>& keys = *args.frame_keys;
    const std::vector<ChainFrame>& chain = *args.chain;
    if (entry.frame_keys.size() != keys.size() || entry.frame_pages.size() != chain.size() ||
        entry.region_count != args.regions->size())
        return std::nullopt;
    for (std::size_t f = 0; f < chain.size(); ++f)
        if (entry.frame_pages[f] != chain[f].page_index ||
            (f > 0 && chain[f].page_index < chain[f - 1].page_index))
            return std::nullopt;
    std::size_t changed_before = keys.size();
    while (changed_before > 0 && keys[changed_before - 1] == entry.frame_keys[changed_before - 1])
        --changed_before;
    const auto& regions = *args.regions;
    const auto kept = std::ranges::find_if(
        regions, [&](const text_engine::ColumnRect& region) { return region.frame >= changed_before; });
    return static_cast<std::size_t>(kept - regions.begin());
}

// The old results from block b + 1 on that the flow may meet again, shifted by blocks inserted or
// removed before the unchanged ones at the end, that lie where the frames are as before.
void find_stale_tail(const LayoutContext& context, const FlowArguments& args, const StoryCacheEntry& entry,
                     const base::CowVector<BlockResult>& old, std::size_t b, std::ptrdiff_t shift,
                     std::size_t keyed_back, bool frames_same, const std::optional<DeferredFlow>& deferred,
                     StaleTail& stale) {
    // An unfinished flow's results after changed frames are an older composition's: none is taken back.
    const std::optional<std::size_t> kept_regions =
        deferred && !frames_same ? std::nullopt : regions_kept_from(args, entry, frames_same);
    const std::size_t count = args.blocks->size();
    const std::size_t old_count = old.size();
    const std::ptrdiff_t aligned = static_cast<std::ptrdiff_t>(old_count) + shift;
    if (kept_regions && b + 1 < old_count && aligned > 0 && aligned <= static_cast<std::ptrdiff_t>(count)) {
        stale.origin = b + 1;
        stale.from_region = *kept_regions;
        // Those known to hold their keys are not compared again; they are counted from the story's end,
        // past which lie the blocks no result reached.
        const std::size_t unreached = count - static_cast<std::size_t>(aligned);
        const std::size_t known = static_cast<std::size_t>(aligned) > b + 1 && keyed_back > unreached
                                      ? std::min({keyed_back - unreached, old_count - stale.origin,
                                                  static_cast<std::size_t>(aligned) - (b + 1)})
                                      : 0;
        std::size_t t = old_count - known;
        auto u = static_cast<std::size_t>(aligned) - known;
        for (auto it = old.begin() + static_cast<std::ptrdiff_t>(t);
             t > stale.origin && u > b + 1 && (--it)->content_key == (*args.content_keys)[u - 1];) {
            --t;
            --u;
        }
        stale.reusable_from = u;
        stale.shift = shift;
        stale.resyncable = shift == 0 && old_count == count;
        if (deferred && !deferred->numbered) stale.resync_before = deferred->from;
        if (args.may_defer) stale.needed_through_page = context.needed_through_page;
        stale.end = entry.end;
        stale.overset = entry.overset;
        stale.results = &old;
        stale.count = old_count - stale.origin;
    }
}

// The frames this flow lays into, as the next one compares them.
void note_frames(const FlowArguments& args, StoryCacheEntry& entry) {
    entry.frame_keys = *args.frame_keys;
    entry.frame_pages.resize(args.chain->size());
    for (std::size_t f = 0; f < args.chain->size(); ++f) entry.frame_pages[f] = (*args.chain)[f].page_index;
    entry.region_count = args.regions->size();
}

}  // namespace

bool flow_blocks(LayoutContext& context, const FlowArguments& args, StoryCacheEntry& entry) {
    const std::size_t count = args.blocks->size();
    std::vector<char> worked_out;
    const bool given = args.keeps != nullptr && args.keeps->size() == count;
    if (!given) {
        worked_out.resize(count);
        for (std::size_t i = 0; i < count; ++i) worked_out[i] = keeps_with_next(args, i);
    }
    const std::vector<char>& keeps = given ? *args.keeps : worked_out;
    const std::size_t old_count = entry.blocks.size();
    const bool frames_same = entry.frame_keys == *args.frame_keys || args.pages_renumbered;
    // A flow left unfinished goes on where it stopped, or earlier when something before changed: the
    // results from there on are an older composition's, whose starts do not fit the blocks before them.
    const std::optional<DeferredFlow> deferred = std::exchange(entry.deferred, std::nullopt);
    // New frames drop the old results; where the first unfinished block starts is what the restart reads.
    if (deferred && !frames_same && deferred->from < old_count)
        entry.blocks.make_mut(deferred->from).start = deferred->cursor;
    auto restart = restart_index(entry, *args.content_keys, *args.frame_keys, *args.regions, keeps);
    if (deferred) restart = std::min<std::uint64_t>(restart.value_or(deferred->from), deferred->from);
    // Whatever the flow keeps or makes holds the keys of this pass: old results are taken back only
    // from where every key is as before.
    const std::size_t keyed_back = std::exchange(entry.keyed_back, count);
    entry.keyed_front = count;
    if (!restart) return false;
    std::size_t b = *restart;
    // The start kept for a paragraph that started anew was taken after it moved on, and one that starts
    // anew now must move on from where the block before it ends: the flow goes on from that block.
    while (b > 0 && ((b < old_count && entry.blocks[b].started_anew) ||
                     (b < count && para_at(args, b) != nullptr &&
                      para_at(args, b)->start != model::ParaStart::Anywhere)))
        --b;
    LayoutCursor cursor =
        b < old_count ? entry.blocks[b].start : (b == old_count ? entry.end : LayoutCursor{});
    if (deferred && b == deferred->from) cursor = deferred->cursor;
    if (b == 0) cursor = LayoutCursor{};
    // The flow writes its results apart, so that the old ones stay in place for it to take back.
    base::CowVector<BlockResult> old = std::exchange(entry.blocks, {});
    std::vector<BlockResult> fresh = std::exchange(context.flow_scratch.results, {});
    const std::size_t front = std::min(b, old_count);
    StaleTail stale;
    // Blocks inserted or removed before the unchanged ones at the end; the blocks past the last one placed
    // were unchanged too when the story had as many.
    const auto shift = static_cast<std::ptrdiff_t>(count) - static_cast<std::ptrdiff_t>(entry.block_count);
    find_stale_tail(context, args, entry, old, b, shift, keyed_back, frames_same, deferred, stale);
    // Once the flow ends, its results go in among the old ones.
    const auto settle = [&] {
        const std::size_t kept_from = std::clamp(stale.kept_from, front, old.size());
        note_changed_results(entry, {front, kept_from, front + fresh.size()});
        splice_results(old, front, std::move(fresh), stale.kept_from, context.flow_scratch.results);
        entry.blocks = std::move(old);
    };
    note_frames(args, entry);
    entry.overset = false;
    std::vector<TextRegion> made;
    if (args.text_regions == nullptr) made = text_engine::frame_column_regions(*args.frames);
    const std::vector<TextRegion>& regions = args.text_regions != nullptr ? *args.text_regions : made;
    stale.uniform_from = args.text_regions != nullptr && args.uniform_from ? *args.uniform_from
                                                                           : uniform_regions_from(regions);

    bool overset = false;
    while (b < count) {
        const model::Para* para = para_at(args, b);
        if (para != nullptr && b > 0 && para->start != model::ParaStart::Anywhere) {
            if (!forced_start(args, para->start, cursor)) {
                overset = true;
                break;
            }
        }
        if (cursor.region >= args.regions->size()) {
            overset = true;
            break;
        }
        if (para == nullptr) {
            if (!layout_table(context, args, b, cursor, regions, fresh)) {
                overset = true;
                break;
            }
            ++b;
            continue;
        }
        std::size_t end = b + 1;
        if (args.run_breaks != nullptr) {
            const auto next = std::upper_bound(args.run_breaks->begin(), args.run_breaks->end(), b);
            end = next != args.run_breaks->end() ? std::min(*next, count) : count;
        } else {
            while (end < count && para_at(args, end) != nullptr &&
                   para_at(args, end)->start == model::ParaStart::Anywhere)
                ++end;
        }
        const RunEnd done = flow_paragraph_run(context, args, b, end, regions, cursor, entry, fresh, stale);
        if (done == RunEnd::Resynced) {
            settle();
            entry.block_count = count;
            entry.end = cursor;
            entry.overset = stale.overset || entry.blocks.size() < count;
            // Taken back before an unfinished part: that part is still to be done.
            if (deferred && stale.stopped_at <= deferred->from) entry.deferred = deferred;
            return true;
        }
        if (done == RunEnd::Deferred) {
            settle();
            entry.block_count = count;
            entry.deferred =
                DeferredFlow{stale.stopped_at, cursor, shift == 0 && (!deferred || deferred->numbered)};
            entry.end = stale.end;
            entry.overset = stale.overset || entry.blocks.size() < count;
            return true;
        }
        if (done == RunEnd::Overflow) {
            overset = true;
            break;
        }
        b = end;
    }
    settle();
    entry.block_count = count;
    entry.end = cursor;
    entry.overset = overset || entry.blocks.size() < count;
    return true;
}

}  // namespace layout::compose
