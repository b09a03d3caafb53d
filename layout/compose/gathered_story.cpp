#include "layout/compose/gathered_story.hpp"

#include <algorithm>
#include <utility>

namespace layout::compose {

namespace {

GatheredBlock gathered_block(const BlockResult& result) {
    GatheredBlock out;
    if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
        out.numbered = lines->numbered;
        out.first_frame = lines->first_frame;
        out.last_frame = lines->last_frame.value_or(0);
        out.line_count = static_cast<std::uint32_t>(lines->line_count);
        out.in_frame_order = lines->in_frame_order;
    }
    return out;
}

BlockPlacement placement_of(const BlockResult& result, const std::vector<ChainFrame>& chain) {
    if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
        if (lines->line_count == 0 || lines->first_frame >= chain.size()) return {};
        const auto& t = chain[lines->first_frame].transform;
        return {1, chain[lines->first_frame].page_index,
                t[1] * lines->first_x + t[3] * lines->first_top + t[5]};
    }
    const auto& table = std::get<TableLayout>(result.content);
    if (table.fragments.empty() || table.fragments.front().frame >= chain.size()) return {};
    const auto& fragment = table.fragments.front();
    const auto& t = chain[fragment.frame].transform;
    return {1, chain[fragment.frame].page_index, t[1] * fragment.x0 + t[3] * fragment.y0 + t[5]};
}

void lower_bottoms(const BlockResult& result, std::vector<double>& bottoms) {
    if (const auto* lines = std::get_if<BlockLines>(&result.content))
        lines->bottoms.each([&bottoms](const FrameBottom& b) {
            if (b.frame < bottoms.size()) bottoms[b.frame] = std::max(bottoms[b.frame], b.bottom);
        });
}

// Lines [at, at + count) of a block numbered for block `numbered` rather than its own, noted after the
// lines noted so far: a run of such lines with rising numbers is one entry.
void note_elsewhere(std::vector<LinesNumberedElsewhere>& elsewhere, std::size_t at, std::size_t count,
                    std::uint64_t numbered) {
    if (!elsewhere.empty() && elsewhere.back().line_end == at && elsewhere.back().last_block < numbered)
        elsewhere.back().last_block = numbered;
    else
        elsewhere.push_back({at, at, numbered, numbered});
    elsewhere.back().line_end = at + count;
}

// Whether every line lies in the frame of the line before it or a later one, and the runs of lines
// numbered for other blocks than their own; each block told how many before it hold lines.
void note_order_and_numbering(ComposedStory& out, std::vector<GatheredBlock>& blocks) {
    bool in_frame_order = true;
    bool any = false;
    std::uint64_t last_frame = 0;
    std::size_t at = 0;
    std::uint32_t runs = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        GatheredBlock& block = blocks[i];
        block.runs_before = runs;
        if (block.line_count == 0) continue;
        ++runs;
        in_frame_order = in_frame_order && block.in_frame_order && (!any || block.first_frame >= last_frame);
        any = true;
        last_frame = block.last_frame;
        if (block.numbered != i) note_elsewhere(out.numbered_elsewhere, at, block.line_count, block.numbered);
        at += block.line_count;
    }
    out.lines_in_frame_order = in_frame_order;
}

template <typename T>
void set(std::vector<T>& list, std::size_t i, T value) {
    list[i] = std::move(value);
}
// Only a value that differs is written, so that the chunks of the earlier result stay shared.
template <typename T>
void set(base::CowVector<T>& list, std::size_t i, T value) {
    if (!(list[i] == value)) list.make_mut(i) = std::move(value);
}

// Results [from, to_old) of a list become `make(i)` for i in [from, to_new).
template <typename List, typename Make>
void splice(List& list, const ChangedResults& change, Make make) {
    const std::size_t removed = change.to_old - change.from;
    const std::size_t added = change.to_new - change.from;
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(change.from);
    if (added > removed)
        list.insert(at + static_cast<std::ptrdiff_t>(removed), added - removed,
                    decltype(make(change.from)){});
    else
        list.erase(at + static_cast<std::ptrdiff_t>(added), at + static_cast<std::ptrdiff_t>(removed));
    for (std::size_t i = change.from; i < change.to_new; ++i) set(list, i, make(i));
}

using GatheredBlocks = base::CowVector<GatheredBlock>;

// The frames some lines of `blocks` [from, to) lie in, first and last; none when they hold no line.
std::optional<std::pair<std::uint64_t, std::uint64_t>> frames_reached(const GatheredBlocks& blocks,
                                                                      std::size_t from, std::size_t to) {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> out;
    for (std::size_t i = from; i < to; ++i) {
        if (blocks[i].line_count == 0) continue;
        if (!out) out.emplace(blocks[i].first_frame, blocks[i].last_frame);
        out->first = std::min(out->first, blocks[i].first_frame);
        out->second = std::max(out->second, blocks[i].last_frame);
    }
    return out;
}

std::pair<std::uint64_t, std::uint64_t> joined(std::optional<std::pair<std::uint64_t, std::uint64_t>> a,
                                               std::pair<std::uint64_t, std::uint64_t> b) {
    if (!a) return b;
    return {std::min(a->first, b.first), std::max(a->second, b.second)};
}

std::size_t runs_in(const GatheredBlocks& blocks, std::size_t from, std::size_t to) {
    return static_cast<std::size_t>(std::count_if(blocks.begin() + static_cast<std::ptrdiff_t>(from),
                                                  blocks.begin() + static_cast<std::ptrdiff_t>(to),
                                                  [](const GatheredBlock& b) { return b.line_count != 0; }));
}

// The block with lines nearest before `i`, or at `i` or after it; none when there is none.
std::optional<std::size_t> lines_before(const GatheredBlocks& blocks, std::size_t i) {
    while (i-- > 0)
        if (blocks[i].line_count != 0) return i;
    return std::nullopt;
}
std::optional<std::size_t> lines_from(const GatheredBlocks& blocks, std::size_t i) {
    for (; i < blocks.size(); ++i)
        if (blocks[i].line_count != 0) return i;
    return std::nullopt;
}

// The lines numbered elsewhere once lines [from, from + removed) of `last`'s `line_count` lines, which
// the fresh blocks replaced, became `fresh_count` blocks from block `first` of `blocks` on: the entries
// before and after are kept, shifted and cut where the change parts them, and joined to the fresh ones as
// the walk over every block would join them. When blocks were added or removed, every later block stands
// at another index. If each of them was numbered for its own block, each is numbered elsewhere now, their
// numbers rising, and all their lines make one run, found without reading them (after a Return in a book,
// most of the book); otherwise the blocks after the fresh ones are walked as well.
std::vector<LinesNumberedElsewhere> renumbered_elsewhere(const std::vector<LinesNumberedElsewhere>& last,
                                                         const GatheredBlocks& blocks, std::size_t first,
                                                         std::size_t fresh_count, std::size_t from,
                                                         std::size_t removed, std::size_t line_count,
                                                         bool shifted) {
    const std::size_t old_end = from + removed;
    const std::size_t later_lines = line_count - old_end;
    std::optional<std::size_t> first_later;
    bool one_run = shifted && (last.empty() || last.back().line_end <= old_end);
    if (one_run) {
        first_later = lines_from(blocks, first + fresh_count);
        one_run = first_later.has_value() == (later_lines != 0);
    }
    if (shifted && !one_run) fresh_count = blocks.size() - first;
    std::size_t added = 0;
    for (std::size_t k = 0; k < fresh_count; ++k) added += blocks[first + k].line_count;
    const std::size_t new_end = from + added;
    const auto moved = [&](std::size_t line) { return line - old_end + new_end; };
    std::vector<LinesNumberedElsewhere> out;
    out.reserve(last.size() + 1);
    std::size_t e = 0;
    for (; e < last.size() && last[e].line_begin < from; ++e) {
        out.push_back(last[e]);
        if (last[e].line_end > from) {
            out.back().line_end = from;
            out.back().last_block = blocks[*lines_before(blocks, first)].numbered;
        }
        if (last[e].line_end > old_end) break;
    }
    std::size_t at = from;
    for (std::size_t k = 0; k < fresh_count; ++k) {
        const GatheredBlock& block = blocks[first + k];
        if (block.line_count == 0) continue;
        if (block.numbered != first + k) note_elsewhere(out, at, block.line_count, block.numbered);
        at += block.line_count;
    }
    if (one_run) {
        if (first_later) {
            note_elsewhere(out, at, later_lines, blocks[*first_later].numbered);
            out.back().last_block = blocks[*lines_before(blocks, blocks.size())].numbered;
        }
        return out;
    }
    for (; e < last.size() && !shifted; ++e) {
        if (last[e].line_end <= old_end) continue;
        LinesNumberedElsewhere rest = last[e];
        if (rest.line_begin < old_end) {
            rest.line_begin = old_end;
            rest.first_block = blocks[*lines_from(blocks, first + fresh_count)].numbered;
        }
        rest.line_begin = moved(rest.line_begin);
        rest.line_end = moved(rest.line_end);
        if (!out.empty() && out.back().line_end == rest.line_begin &&
            out.back().last_block < rest.first_block) {
            out.back().line_end = rest.line_end;
            out.back().last_block = rest.last_block;
        } else {
            out.push_back(rest);
        }
    }
    return out;
}

// Block i's count of blocks before it that hold lines, the shifts noted since it was written taken in.
std::size_t runs_before_block(const GatheredStory& last, std::size_t i) {
    std::uint32_t runs = last.blocks[i].runs_before;
    for (const RunsShift& shift : last.runs_shifts)
        if (shift.from <= i) runs += static_cast<std::uint32_t>(shift.runs);
    return runs;
}

// Shifts noted before they are written into every block they hold for, at most.
constexpr std::size_t kMostRunsShifts = 16;

void note_runs_shift(GatheredStory& last, RunsShift shift) {
    std::vector<RunsShift>& shifts = last.runs_shifts;
    shifts.push_back(shift);
    if (shifts.size() <= kMostRunsShifts) return;
    std::ranges::sort(shifts, {}, &RunsShift::from);
    std::uint32_t runs = 0;
    auto next = shifts.begin();
    std::size_t i = 0;
    for (GatheredBlock& block : last.blocks.make_mut_all()) {
        for (; next != shifts.end() && next->from <= i; ++next)
            runs += static_cast<std::uint32_t>(next->runs);
        block.runs_before += runs;
        ++i;
    }
    shifts.clear();
}

// The last gathering's placements on the pages their first frames lie on now; their place on the page is
// the same, as the frames are.
void follow_pages(GatheredStory& last, const std::vector<ChainFrame>& chain) {
    const std::size_t n = std::min(last.blocks.size(), last.placements.size());
    auto it = last.blocks.begin();
    for (std::size_t i = 0; i < n; ++i, ++it) {
        const GatheredBlock& block = *it;
        if (block.line_count == 0 || block.first_frame >= chain.size()) continue;
        const std::uint64_t page = chain[block.first_frame].page_index;
        if (last.placements[i].page_index != page) last.placements.make_mut(i).page_index = page;
    }
}

// The changed results set in over the last gathered blocks, which move by the blocks added or removed;
// the blocks after keep what they noted, their count of runs before them moved by the runs added or
// removed, and the lines numbered elsewhere change only about the changed blocks. False, with nothing
// changed, when the changed lines leave frame order.
bool gather_in_place(ComposedStory& out, GatheredStory& last, const StoryLines& last_lines,
                     const StoryCacheEntry& entry, const ChangedResults& change, std::size_t& first_run,
                     std::size_t& removed_runs) {
    std::vector<GatheredBlock> fresh;
    fresh.reserve(change.to_new - change.from);
    const auto before = lines_before(last.blocks, change.from);
    const auto after = lines_from(last.blocks, change.to_old);
    std::optional<std::uint64_t> last_frame;
    if (before) last_frame = last.blocks[*before].last_frame;
    const bool shifted = change.to_new != change.to_old;
    bool renumbered = shifted || !last.numbered_elsewhere.empty();
    for (std::size_t i = change.from; i < change.to_new; ++i) {
        const GatheredBlock& block = fresh.emplace_back(gathered_block(entry.blocks[i]));
        if (block.line_count == 0) continue;
        if (!block.in_frame_order || (last_frame && *last_frame > block.first_frame)) return false;
        last_frame = block.last_frame;
        renumbered |= block.numbered != i;
    }
    if (after && last_frame && *last_frame > last.blocks[*after].first_frame) return false;

    GatheredBlocks& blocks = last.blocks;
    if (change.from < blocks.size())
        first_run = runs_before_block(last, change.from);
    else
        first_run = before ? runs_before_block(last, *before) + 1 : 0;
    removed_runs = runs_in(blocks, change.from, change.to_old);
    std::size_t removed_lines = 0;
    for (std::size_t i = change.from; i < change.to_old; ++i) removed_lines += blocks[i].line_count;
    // The shifts noted for the blocks replaced now hold for the blocks after them alone; those noted for
    // the blocks after move with them.
    std::uint32_t shifted_by = 0;
    for (RunsShift& shift : last.runs_shifts) {
        if (shift.from >= change.to_old)
            shift.from = shift.from - change.to_old + change.to_new;
        else if (shift.from > change.from)
            shift.from = change.to_new;
        else
            shifted_by += static_cast<std::uint32_t>(shift.runs);
    }
    std::uint32_t runs = static_cast<std::uint32_t>(first_run);
    for (GatheredBlock& block : fresh) {
        block.runs_before = runs - shifted_by;
        runs += block.line_count != 0;
    }
    const std::size_t kept = std::min(change.to_old - change.from, fresh.size());
    for (std::size_t k = 0; k < kept; ++k) blocks.make_mut(change.from + k) = fresh[k];
    const auto at = blocks.begin() + static_cast<std::ptrdiff_t>(change.from + kept);
    if (fresh.size() > kept)
        blocks.insert(at, fresh.begin() + static_cast<std::ptrdiff_t>(kept), fresh.end());
    else if (change.to_old - change.from > kept)
        blocks.erase(at, blocks.begin() + static_cast<std::ptrdiff_t>(change.to_old));
    if (const std::size_t added_runs = runs - first_run; added_runs != removed_runs)
        note_runs_shift(last, {change.to_new, static_cast<std::int64_t>(added_runs) -
                                                  static_cast<std::int64_t>(removed_runs)});
    if (renumbered)
        last.numbered_elsewhere = renumbered_elsewhere(last.numbered_elsewhere, blocks, change.from,
                                                       fresh.size(), last_lines.lines_before_run(first_run),
                                                       removed_lines, last_lines.size(), shifted);
    out.numbered_elsewhere = last.numbered_elsewhere;
    out.lines_in_frame_order = true;
    return true;
}

// The frames placed otherwise than in the last gathering, when none holds lines of a result the flows did
// not change: each lies after the frames of the results before the change and before those of the results
// after it. Those results then keep their placements and bottoms. None otherwise.
std::optional<std::vector<std::size_t>> frames_moved_apart(const GatheredStory& last, const BuiltFrames& now,
                                                           const ChangedResults& change) {
    const std::vector<ChainFrame>& before = last.frames->chain;
    if (before.size() != now.chain.size()) return std::nullopt;
    const auto front = lines_before(last.blocks, change.from);
    const auto back = lines_from(last.blocks, change.to_old);
    const std::uint64_t first_free = front ? last.blocks[*front].last_frame + 1 : 0;
    const std::uint64_t back_from = back ? last.blocks[*back].first_frame : UINT64_MAX;
    std::vector<std::size_t> moved;
    for (std::size_t f = 0; f < before.size(); ++f) {
        if (before[f] == now.chain[f]) continue;
        if (f < first_free || f >= back_from) return std::nullopt;
        moved.push_back(f);
    }
    return moved;
}

// The result gathered again from the last one, reading only the changed results and, for the content
// bottoms of the frames they reach, the results beside them in those frames. False when the last
// gathering does not fit the results now or their lines leave frame order; then nothing was changed.
bool gather_changes(ComposedStory& out, StoryCacheEntry& entry, std::size_t block_count,
                    const std::vector<ChainFrame>& chain, const std::shared_ptr<const BuiltFrames>& built,
                    const BuiltFrames* renumbered_from,
                    std::optional<std::pair<std::uint64_t, std::uint64_t>>& changed_frames) {
    const std::size_t results = entry.blocks.size();
    if (!entry.gathered || !entry.gathered->in_frame_order || results > block_count) return false;
    GatheredStory& last = *entry.gathered;
    const std::size_t before = last.blocks.size();
    const ChangedResults change = entry.changed.value_or(ChangedResults{before, before, before});
    if (change.from > change.to_old || change.to_old > before || change.to_new > results ||
        before - change.to_old != results - change.to_new)
        return false;
    for (std::size_t i = change.from; i < change.to_new; ++i)
        if (!std::holds_alternative<BlockLines>(entry.blocks[i].content)) return false;
    std::vector<std::size_t> moved_frames;
    if (last.frames != built) {
        if (renumbered_from && last.frames.get() == renumbered_from) {
            // Taken over whole even if the rest turns out not to fit: the walk over every block replaces it.
            follow_pages(last, chain);
        } else if (auto moved = frames_moved_apart(last, *built, change)) {
            moved_frames = std::move(*moved);
        } else {
            return false;
        }
        last.frames = built;
    }

    const auto reached_before = frames_reached(last.blocks, change.from, change.to_old);
    std::size_t first_run = 0;
    std::size_t removed_runs = 0;
    if (!gather_in_place(out, last, entry.last_lines, entry, change, first_run, removed_runs)) return false;
    const GatheredBlocks& blocks = last.blocks;

    // Nothing below gives up on gathering in place, so the bottoms are lowered where they are kept.
    std::vector<double>& bottoms = last.bottoms;
    // A frame placed otherwise holds lines of changed results only, which are lowered into it below if any.
    for (const std::size_t f : moved_frames) bottoms[f] = chain[f].y0;
    if (const auto reached_now = frames_reached(blocks, change.from, change.to_new);
        reached_before || reached_now) {
        // In frame order, the other results that reach these frames lie just before and after the changed
        // ones.
        const auto [low, high] = reached_now ? joined(reached_before, *reached_now) : *reached_before;
        changed_frames.emplace(low, high);
        for (std::uint64_t f = low; f <= high && f < chain.size(); ++f) bottoms[f] = chain[f].y0;
        for (std::size_t i = change.from; i < change.to_new; ++i) lower_bottoms(entry.blocks[i], bottoms);
        for (std::size_t i = change.from; i-- > 0;) {
            if (blocks[i].line_count == 0) continue;
            if (blocks[i].last_frame < low) break;
            lower_bottoms(entry.blocks[i], bottoms);
        }
        for (std::size_t i = change.to_new; i < results; ++i) {
            if (blocks[i].line_count == 0) continue;
            if (blocks[i].first_frame > high) break;
            lower_bottoms(entry.blocks[i], bottoms);
        }
    }

    std::vector<std::shared_ptr<const StoryLines::Run>> runs;
    for (std::size_t i = change.from; i < change.to_new; ++i)
        if (const auto& lines = std::get<BlockLines>(entry.blocks[i].content); lines.line_count != 0)
            runs.push_back(lines.lines);
    // Changed where the entry keeps them and copied once: a copy of a long story's lists holds on to
    // each of their chunks.
    entry.last_lines.replace_runs(first_run, removed_runs, runs);
    out.lines = entry.last_lines;

    ComposedTexts& texts = entry.last_texts;
    if (change.to_new > change.to_old)
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(change.to_old),
                     change.to_new - change.to_old, entry.no_text);
    else
        texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(change.to_new),
                    texts.begin() + static_cast<std::ptrdiff_t>(change.to_old));
    for (std::size_t i = change.from; i < change.to_new; ++i) {
        const auto& text = std::get<BlockLines>(entry.blocks[i].content).text;
        if (texts[i] != text) texts.make_mut(i) = text;
    }
    // Blocks past the results, which the frames did not reach, show no text.
    texts.resize(std::min(texts.size(), block_count));
    while (texts.size() < block_count) texts.push_back(entry.no_text);
    out.texts = texts;

    splice(last.placements, change, [&](std::size_t i) { return placement_of(entry.blocks[i], chain); });
    last.placements.resize(block_count);
    out.placements = last.placements;
    return true;
}

// The result gathered from every block result; gives the frames' content bottoms.
std::vector<double> gather_all(ComposedStory& out, StoryCacheEntry& entry, std::size_t block_count,
                               const std::vector<ChainFrame>& chain,
                               const std::shared_ptr<const BuiltFrames>& built) {
    out.placements.clear();
    // Built much as the last result: blocks inserted or removed are taken to be where the first text or
    // run differs, so that the chunks after stay shared.
    const std::size_t shown = std::min(entry.blocks.size(), block_count);
    std::size_t runs = 0;
    const auto shown_end = entry.blocks.begin() + static_cast<std::ptrdiff_t>(shown);
    for (auto it = entry.blocks.begin(); it != shown_end; ++it)
        if (const auto* lines = std::get_if<BlockLines>(&it->content)) runs += lines->line_count != 0;
    out.lines.reuse_runs(entry.last_lines, static_cast<std::ptrdiff_t>(runs) -
                                               static_cast<std::ptrdiff_t>(entry.last_lines.run_count()));
    out.texts = entry.last_texts;
    auto texts_added =
        static_cast<std::ptrdiff_t>(block_count) - static_cast<std::ptrdiff_t>(entry.last_texts.size());
    const std::shared_ptr<const std::string>& no_text = entry.no_text;
    // Block i's text; only a text other than the last result's is written, copying its chunk.
    auto set_text = [&out, &texts_added](std::size_t i, const std::shared_ptr<const std::string>& text) {
        if (texts_added != 0 && i < out.texts.size() && out.texts[i] != text) {
            const auto at = out.texts.begin() + static_cast<std::ptrdiff_t>(i);
            if (texts_added > 0)
                out.texts.insert(at, static_cast<std::size_t>(texts_added), text);
            else
                out.texts.erase(
                    at, at + std::min(-texts_added, static_cast<std::ptrdiff_t>(out.texts.size() - i)));
            texts_added = 0;
        }
        if (i == out.texts.size())
            out.texts.push_back(text);
        else if (out.texts[i] != text)
            out.texts.make_mut(i) = text;
    };
    std::vector<double> bottoms(chain.size());
    for (std::size_t f = 0; f < chain.size(); ++f) bottoms[f] = chain[f].y0;
    std::vector<GatheredBlock> blocks;
    blocks.reserve(shown);
    // One walk over the blocks: each is read once while it is in cache.
    auto it = entry.blocks.begin();
    for (std::size_t i = 0; i < shown; ++i, ++it) {
        const BlockResult& result = *it;
        blocks.push_back(gathered_block(result));
        out.placements.push_back(placement_of(result, chain));
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            lower_bottoms(result, bottoms);
            set_text(i, lines->text);
            out.lines.append(lines->lines, lines->line_count);
        } else {
            out.table_layouts.push_back(std::get<TableLayout>(result.content));
            set_text(i, no_text);
        }
    }
    out.lines.drop_leftover_runs();
    out.placements.resize(block_count);
    for (std::size_t i = shown; i < block_count; ++i) set_text(i, no_text);
    out.texts.resize(block_count);
    for (std::size_t i = shown; i < entry.blocks.size(); ++i) lower_bottoms(entry.blocks[i], bottoms);
    note_order_and_numbering(out, blocks);
    entry.gathered.reset();
    if (shown == entry.blocks.size() && out.table_layouts.empty())
        entry.gathered = GatheredStory{built,   std::move(blocks),        out.placements,
                                       bottoms, out.lines_in_frame_order, out.numbered_elsewhere,
                                       {}};
    return bottoms;
}

}  // namespace

StoryBottoms gather_story(ComposedStory& out, StoryCacheEntry& entry, std::size_t block_count,
                          const std::vector<ChainFrame>& chain,
                          const std::shared_ptr<const BuiltFrames>& built,
                          const BuiltFrames* renumbered_from) {
    if (!entry.no_text) entry.no_text = std::make_shared<const std::string>();
    StoryBottoms bottoms;
    if (gather_changes(out, entry, block_count, chain, built, renumbered_from, bottoms.changed)) {
        bottoms.kept = &entry.gathered->bottoms;
    } else {
        bottoms.changed.reset();
        bottoms.gathered = gather_all(out, entry, block_count, chain, built);
        entry.last_lines = out.lines;
        entry.last_texts = out.texts;
    }
    entry.changed.reset();
    return bottoms;
}

}  // namespace layout::compose
