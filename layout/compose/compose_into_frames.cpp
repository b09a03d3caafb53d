#include "layout/compose/compose_into_frames.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "layout/compose/flow_blocks.hpp"
#include "layout/compose/frame_build.hpp"

namespace layout::compose {

namespace {

using text_engine::ColumnRect;

// Below this many blocks, comparing them with their memos on one thread is quicker than sharing it out.
constexpr std::size_t kBlocksComparedAlone = 256;

geometry::Affine affine_of(const std::array<double, 6>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

void move_line(text_engine::ComposedLine& line, float amount) {
    line.baseline += amount;
    for (auto& run : line.glyph_runs)
        for (auto& g : run.glyphs) g.y += amount;
    for (auto& d : line.decorations) d.y += amount;
}

// The expansions are held by the entry's memos, which outlive the pass; reading them through plain
// pointers spares touching every block's count on each pass.
struct Pass {
    std::vector<const ExpandedBlock*> resolved;
    std::vector<std::uint64_t> keys;
    std::vector<bool> keeps;
    std::vector<std::size_t> with_objects;    // blocks that hold inline objects
    std::vector<std::size_t> with_footnotes;  // blocks that hold footnote references
    std::vector<std::size_t> run_breaks;      // as the flow reads them
};

ExpansionInputs expansion_inputs(const model::Document& document, const CompositionJob& job) {
    return ExpansionInputs{document.styles, document.variables, document.info, job};
}

bool same_expansion_inputs(const ExpansionInputs& inputs, const model::Document& document,
                           const CompositionJob& job) {
    return inputs.styles == document.styles && inputs.variables == document.variables &&
           inputs.info == document.info && inputs.job == job;
}

constexpr std::size_t kBlocksFetchedAhead = 4;

void fetch_runs(const model::Block& block) {
    if (const auto* para = std::get_if<model::Para>(&block)) __builtin_prefetch(para->runs.data());
}

void fetch_run_contents(const model::Block& block) {
    const auto* para = std::get_if<model::Para>(&block);
    if (para == nullptr) return;
    for (const model::Run& run : para->runs) {
        __builtin_prefetch(run.text.data());
        __builtin_prefetch(&run.props.get());
    }
}

constexpr std::size_t kNoMemo = static_cast<std::size_t>(-1);

// How the memos of the last pass line up with the blocks now: for each block, the block its memo was made
// from (kNoMemo: none), and 1 where the two are already known to be the same.
struct MemoAlignment {
    std::vector<std::size_t> old;
    std::vector<char> same;
    bool moved = false;  // some memo now belongs to a block at another index
};

// Blocks in chunks the story shares with the blocks last expanded are the very same blocks, wherever
// those chunks moved. Between such runs, blocks as many as before line up one to one; where an edit
// inserted or removed some, the blocks on either side of it are matched from the front and from the
// back while they compare equal (or, over a long stretch, all matched from the back, as after it).
MemoAlignment align_memos(const model::BlockList& expanded, const model::BlockList& blocks) {
    MemoAlignment out{std::vector<std::size_t>(blocks.size(), kNoMemo), std::vector<char>(blocks.size(), 0)};
    auto match = [&](std::size_t i, std::size_t o, char same) {
        out.old[i] = o;
        out.same[i] = same;
        out.moved |= i != o;
    };
    auto align_gap = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        const std::size_t la = a1 - a0;
        const std::size_t lb = b1 - b0;
        if (la == lb) {
            for (std::size_t k = 0; k < la; ++k) match(a0 + k, b0 + k, 0);
            return;
        }
        std::size_t front = 0;
        if (la + lb <= kBlocksComparedAlone)
            for (; front < std::min(la, lb) && expanded[b0 + front] == blocks[a0 + front]; ++front)
                match(a0 + front, b0 + front, 1);
        for (std::size_t k = 0; k < std::min(la, lb) - front; ++k) match(a1 - 1 - k, b1 - 1 - k, 0);
    };
    std::size_t a = 0;
    std::size_t b = 0;
    for (const base::SharedRun& run : shared_runs(blocks, expanded)) {
        align_gap(a, run.at_a, b, run.at_b);
        for (std::size_t k = 0; k < run.count; ++k) match(run.at_a + k, run.at_b + k, 1);
        a = run.at_a + run.count;
        b = run.at_b + run.count;
    }
    align_gap(a, blocks.size(), b, expanded.size());
    return out;
}

// The memos moved to the blocks they were made for, as aligned, in place: a fresh list for a long story
// is most of a megabyte of new pages on every Return. Aligned memos keep their order, so those moving
// towards the back move from the back first and those moving towards the front from the front first,
// each before its place is taken.
void move_memos(std::vector<ExpansionMemo>& memos, const MemoAlignment& alignment) {
    if (!alignment.moved && memos.size() == alignment.old.size()) return;
    const std::vector<std::size_t>& old = alignment.old;
    const std::size_t from_count = memos.size();
    const auto source = [&](std::size_t i) { return old[i] < from_count ? old[i] : kNoMemo; };
    if (memos.size() < old.size()) memos.resize(old.size());
    for (std::size_t i = old.size(); i-- > 0;)
        if (const std::size_t o = source(i); o != kNoMemo && o < i) memos[i] = std::move(memos[o]);
    for (std::size_t i = 0; i < old.size(); ++i)
        if (const std::size_t o = source(i); o != kNoMemo && o > i) memos[i] = std::move(memos[o]);
    for (std::size_t i = 0; i < old.size(); ++i)
        if (source(i) == kNoMemo) memos[i] = ExpansionMemo{};
    memos.resize(old.size());
}

// Whether each block is still the one its memo was made from; whether the memo can stand for it is the
// caller's to tell. Blocks not already known to be the same are compared by value, which is most of the
// cost of a pass after an edit that copied many blocks; they are independent, so they are compared on
// all cores when there are many.
std::vector<char> unchanged_blocks(const std::vector<ExpansionMemo>& memos, const model::BlockList& expanded,
                                   const model::Story& story, MemoAlignment alignment) {
    const std::size_t n = story.blocks.size();
    std::vector<char> same = std::move(alignment.same);
    const std::vector<std::size_t>& old = alignment.old;
    const auto compared = [&](std::size_t i) { return old[i] != kNoMemo && !same[i]; };
    auto compare = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!compared(i)) continue;
            // A memo that cannot stand for its block spares comparing it.
            if (!memos[i].expanded || memos[i].page_dependent) continue;
            // The runs and their texts are scattered over the heap: their fetches are started a few
            // blocks ahead, the runs first, so that the misses overlap instead of queueing.
            if (const std::size_t ahead = i + 2 * kBlocksFetchedAhead; ahead < to && compared(ahead)) {
                fetch_runs(expanded[old[ahead]]);
                fetch_runs(story.blocks[ahead]);
            }
            if (const std::size_t ahead = i + kBlocksFetchedAhead; ahead < to && compared(ahead)) {
                fetch_run_contents(expanded[old[ahead]]);
                fetch_run_contents(story.blocks[ahead]);
            }
            same[i] = expanded[old[i]] == story.blocks[i];
        }
    };
    // Most edits leave a chunk or two to compare: waking the other cores for those costs more than it
    // spares.
    std::size_t to_compare = 0;
    for (std::size_t i = 0; i < n && to_compare < kBlocksComparedAlone; ++i) to_compare += compared(i);
    if (to_compare < kBlocksComparedAlone) {
        compare(0, n);
        return same;
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, kBlocksComparedAlone / 4),
                      [&](const tbb::blocked_range<std::size_t>& r) { compare(r.begin(), r.end()); });
    return same;
}

// Whether `now` holds the frames of `before` unchanged but for the pages they lie on, as after pages were
// added or removed around them, with the pages keeping their order among the frames: the flow then breaks
// and places every line as before, forced starts on a next page included.
bool only_pages_renumbered(const BuiltFrames& before, const BuiltFrames& now) {
    const std::size_t n = now.chain.size();
    if (before.chain.size() != n || before.frames.size() != n || now.frames.size() != n ||
        before.reservations != now.reservations || before.balanced != now.balanced)
        return false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pages;  // the page before, the page now
    pages.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        ChainFrame moved = before.chain[i];
        moved.page_index = now.chain[i].page_index;
        if (!(moved == now.chain[i]) || frame_key(before.frames[i], 0) != frame_key(now.frames[i], 0))
            return false;
        pages.emplace_back(before.chain[i].page_index, now.chain[i].page_index);
    }
    std::ranges::sort(pages);
    for (std::size_t i = 1; i < n; ++i) {
        const bool same_before = pages[i - 1].first == pages[i].first;
        if (same_before ? pages[i - 1].second != pages[i].second : pages[i - 1].second >= pages[i].second)
            return false;
    }
    return true;
}

std::shared_ptr<const BuiltFrames> built_frames(const model::Document& document,
                                                const std::vector<ChainFrame>& chain,
                                                const std::vector<const model::Item*>& items,
                                                const std::vector<double>& reservations) {
    auto built = std::make_shared<BuiltFrames>();
    built->chain = chain;
    built->items = items;
    built->reservations = reservations;
    built->pages = document.pages;
    built->masters = document.masters;
    built->layers = document.layers;
    built->object_styles = document.styles.objects;
    built->setup = document.setup;
    built->frames = build_frames(document, chain, items, reservations);
    built->keys.reserve(built->frames.size());
    for (std::size_t i = 0; i < built->frames.size(); ++i)
        built->keys.push_back(frame_key(built->frames[i], chain[i].page_index));
    built->regions = text_engine::frame_column_rects(built->frames);
    built->text_regions = text_engine::frame_column_regions(built->frames);
    built->balanced = std::any_of(items.begin(), items.end(), [](const model::Item* item) {
        const auto* text = item != nullptr ? std::get_if<model::TextFrame>(&item->kind) : nullptr;
        return text != nullptr && text->balance;
    });
    return built;
}

void note_block(Pass& pass, std::size_t i, const ExpansionMemo& memo) {
    pass.resolved.push_back(memo.expanded.get());
    pass.keys.push_back(memo.content_key);
    pass.keeps.push_back(memo.keeps_with_next);
    if (memo.has_objects) pass.with_objects.push_back(i);
    if (memo.has_footnotes) pass.with_footnotes.push_back(i);
    if (memo.breaks_run) pass.run_breaks.push_back(i);
}

// Expands every block and computes its key. A block that is unchanged since the last pass, with the
// same numbering before it and the same inputs, and that shows nothing page-dependent, takes its
// earlier expansion and key: both would come out the same.
Pass resolve_blocks(const model::Document& document, const CompositionJob& job, const model::Story& story,
                    StoryCacheEntry& entry, std::optional<std::uint64_t> template_page,
                    const std::vector<ChainFrame>& chain, const VariableValues& values) {
    if (!entry.expansion_inputs || !same_expansion_inputs(*entry.expansion_inputs, document, job)) {
        entry.expansions.clear();
        entry.expanded_blocks.clear();
        entry.expansion_inputs = expansion_inputs(document, job);
    }
    std::vector<ExpansionMemo>& memos = entry.expansions;
    const model::BlockList& expanded = entry.expanded_blocks;
    // The memos follow their blocks to where those stand now.
    if (memos.size() != expanded.size()) memos.clear();
    MemoAlignment alignment = align_memos(expanded, story.blocks);
    move_memos(memos, alignment);
    memos.resize(story.blocks.size());
    const std::vector<char> same = unchanged_blocks(memos, expanded, story, std::move(alignment));
    Pass pass;
    NumberingState numbering;
    pass.resolved.reserve(story.blocks.size());
    pass.keys.reserve(story.blocks.size());
    pass.keeps.reserve(story.blocks.size());
    auto next_block = story.blocks.begin();
    for (std::size_t i = 0; i < story.blocks.size(); ++i) {
        const auto block_at = next_block++;
        ExpansionMemo& memo = memos[i];
        // An expansion that shows nothing page-dependent is the same on any page, so the page is not
        // looked up for it: that would read every block's last result.
        if (same[i] && memo.expanded && !memo.page_dependent && memo.numbering_before == numbering) {
            numbering = memo.numbering_after;
            note_block(pass, i, memo);
            continue;
        }
        const auto& block = *block_at;
        const std::uint64_t page = expansion_page(entry, i, template_page, chain);
        memo.numbering_before = numbering;
        auto resolved = std::make_shared<ExpandedBlock>();
        const auto* para = std::get_if<model::Para>(&block);
        if (para != nullptr)
            *resolved = expand_paragraph(document, job, *para, numbering, page, values);
        else
            resolved->table = true;
        memo.breaks_run = para == nullptr || para->start != model::ParaStart::Anywhere;
        memo.numbering_after = numbering;
        memo.content_key = content_key(*resolved, block, document.styles);
        memo.page_dependent = resolved->page_dependent;
        memo.keeps_with_next = !resolved->table && resolved->paragraph.style.keep.with_next > 0;
        memo.has_objects = !resolved->objects.empty();
        memo.has_footnotes = !resolved->footnotes.empty();
        memo.expanded = std::move(resolved);
        note_block(pass, i, memo);
    }
    entry.expanded_blocks = story.blocks;
    return pass;
}

// Balances the columns of the last frame that holds text, when its item asks for it.
void balance_columns(LayoutContext& context, FlowArguments args, StoryCacheEntry& entry,
                     const std::vector<text_engine::Frame>& frames,
                     const std::vector<std::uint64_t>& frame_keys,
                     const std::vector<const model::Item*>& items, const std::vector<ChainFrame>& chain) {
    const auto k = last_content_frame(entry.blocks);
    if (!k || *k >= items.size() || *k >= frames.size() || items[*k] == nullptr) return;
    const auto* text = std::get_if<model::TextFrame>(&items[*k]->kind);
    const auto* rect = std::get_if<text_engine::FrameRect>(&frames[*k].shape);
    if (text == nullptr || !text->balance || rect == nullptr || frames[*k].columns < 2 ||
        frames[*k].auto_height)
        return;
    if (!std::isfinite(rect->y1)) return;
    const double total = column_content_height(*args.regions, *k, entry.blocks);
    const double h = rect->y1 - rect->y0;
    const double target = std::max(total / frames[*k].columns, 1.0);
    double lo = std::min(h, target);
    double hi = h;
    std::vector<text_engine::Frame> trial_frames = frames;
    std::vector<std::uint64_t> trial_keys = frame_keys;
    std::vector<ColumnRect> trial_regions;
    const std::uint64_t page = *k < chain.size() ? chain[*k].page_index : 0;
    auto compose_at_trial_height = [&](double height) {
        auto& shape = std::get<text_engine::FrameRect>(trial_frames[*k].shape);
        shape.y1 = shape.y0 + height;
        trial_keys[*k] = frame_key(trial_frames[*k], page);
        trial_regions = text_engine::frame_column_rects(trial_frames);
        args.frames = &trial_frames;
        args.frame_keys = &trial_keys;
        args.regions = &trial_regions;
        args.text_regions = nullptr;
        flow_blocks(context, args, entry);
        return !entry.overset && last_content_frame(entry.blocks) == k;
    };
    int trials = 0;
    bool last_fit_at_hi = false;
    while (hi - lo >= 0.5 && trials < 12) {
        const double mid = (lo + hi) / 2.0;
        ++trials;
        if (compose_at_trial_height(mid)) {
            hi = mid;
            last_fit_at_hi = true;
        } else {
            lo = mid;
            last_fit_at_hi = false;
        }
    }
    if (trials == 0) return;
    if (!last_fit_at_hi) compose_at_trial_height(hi);
}

bool aligns_vertically(const ChainFrame& frame, bool overset) {
    const std::uint8_t a = frame.vertical_align;
    return a != 0 && a <= 3 && !(a == 3 && overset) && !frame.auto_height;
}

void align_vertically(ComposedStory& out, const std::vector<ColumnRect>& regions) {
    std::vector<bool> aligned(out.frames.size());
    bool any = false;
    for (std::size_t f = 0; f < out.frames.size(); ++f)
        any |= aligned[f] = aligns_vertically(out.frames[f], out.overset);
    if (!any) return;
    for (const auto& table : out.table_layouts)
        for (const auto& fragment : table.fragments)
            if (fragment.frame < aligned.size()) aligned[fragment.frame] = false;
    // The lines of every (frame, column) that is to move, in story order.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::size_t>> columns;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const StoryLine& line = out.lines[i];
        if (line.chain_frame < aligned.size() && aligned[line.chain_frame])
            columns[{line.chain_frame, line.line.column}].push_back(i);
    }
    std::vector<bool> moved(out.frames.size());
    for (const auto& region : regions) {
        if (region.frame >= out.frames.size() || !aligned[region.frame] || !std::isfinite(region.bottom))
            continue;
        const auto found = columns.find({region.frame, region.column});
        if (found == columns.end() || found->second.empty()) continue;
        const std::vector<std::size_t>& lines = found->second;
        const std::uint8_t a = out.frames[region.frame].vertical_align;
        const auto& last = out.lines[lines.back()].line;
        const double free = std::max(region.bottom - (last.baseline + last.descent), 0.0);
        moved[region.frame] = true;
        if (a == 1 || a == 2) {
            const float amount = static_cast<float>(a == 1 ? free / 2.0 : free);
            for (std::size_t i : lines) move_line(out.lines.mutable_at(i).line, amount);
        } else if (lines.size() > 1) {
            for (std::size_t n = 0; n < lines.size(); ++n)
                move_line(out.lines.mutable_at(lines[n]).line,
                          static_cast<float>(n * free / double(lines.size() - 1)));
        }
    }
    // The content bottoms of moved frames come from their moved lines.
    for (const auto& [column, lines] : columns) {
        if (!moved[column.first]) continue;
        double& bottom = out.frames[column.first].content_bottom;
        bottom = out.frames[column.first].y0;
    }
    for (const auto& [column, lines] : columns) {
        if (!moved[column.first]) continue;
        double& bottom = out.frames[column.first].content_bottom;
        for (std::size_t i : lines)
            bottom = std::max(bottom, double(out.lines[i].line.baseline + out.lines[i].line.descent));
    }
}

void place_inline_objects(ComposedStory& out, const Pass& pass) {
    for (const std::size_t b : pass.with_objects) {
        for (const auto& object : pass.resolved[b]->objects) {
            const StoryLine* holder = nullptr;
            const text_engine::PlacedGlyph* glyph = nullptr;
            for (const auto& line : out.lines) {
                if (line.block != b) continue;
                for (const auto& run : line.line.glyph_runs) {
                    for (const auto& g : run.glyphs)
                        if (g.cluster == object.offset && g.glyph == 0xFFFFFFFFu) {
                            glyph = &g;
                            break;
                        }
                    if (glyph != nullptr) break;
                }
                if (glyph != nullptr) {
                    holder = &line;
                    break;
                }
            }
            if (holder == nullptr || holder->chain_frame >= out.frames.size()) continue;
            const model::Item& item = object.item;
            const geometry::Rect box =
                item.transform.is_identity() ? item.bounds : item.transform.apply(item.bounds);
            const double height = box.y1 - box.y0;
            const double dx = glyph->x - box.x0;
            const double dy = holder->line.baseline - height - box.y0;
            const geometry::Affine frame = affine_of(out.frames[holder->chain_frame].transform);
            const geometry::Affine map{frame.a,
                                       frame.b,
                                       frame.c,
                                       frame.d,
                                       frame.a * dx + frame.c * dy + frame.e,
                                       frame.b * dx + frame.d * dy + frame.f};
            PlacedInlineObject placed;
            placed.item = item;
            transform_item(placed.item, map);
            const auto& m = placed.item.transform;
            placed.transform = {m.a, m.b, m.c, m.d, m.e, m.f};
            placed.frame = holder->chain_frame;
            placed.block = b;
            placed.anchor = object.offset;
            out.inline_objects.push_back(std::move(placed));
        }
    }
}

}  // namespace

void transform_item(model::Item& item, const geometry::Affine& map) {
    item.transform = map * item.transform;
    if (auto* group = std::get_if<model::Group>(&item.kind))
        for (auto& child : group->items) transform_item(child, map);
}

std::optional<std::uint64_t> last_content_frame(const std::vector<BlockResult>& blocks) {
    std::optional<std::uint64_t> last;
    auto see = [&](std::uint64_t f) { last = last ? std::max(*last, f) : f; };
    for (const auto& result : blocks) {
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            if (lines->last_frame) see(*lines->last_frame);
        } else {
            for (const auto& fragment : std::get<TableLayout>(result.content).fragments) see(fragment.frame);
        }
    }
    return last;
}

std::vector<double> column_line_bottoms(const BlockResult& block, std::uint64_t frame,
                                        const ColumnRect& region) {
    std::vector<double> out;
    if (const auto* lines = std::get_if<BlockLines>(&block.content)) {
        for (const auto& line : *lines->lines)
            if (line.chain_frame == frame && line.line.column == region.column)
                out.push_back(line.line.baseline + line.line.descent);
    } else {
        for (const auto& fragment : std::get<TableLayout>(block.content).fragments)
            if (fragment.frame == frame && fragment.x0 >= region.x0 - 0.5 && fragment.x0 <= region.x1)
                out.push_back(fragment.y1);
    }
    return out;
}

double column_content_height(const std::vector<ColumnRect>& regions, std::uint64_t frame,
                             const std::vector<BlockResult>& blocks) {
    double total = 0.0;
    for (const auto& region : regions) {
        if (region.frame != frame) continue;
        std::optional<double> bottom;
        for (const auto& block : blocks)
            for (double b : column_line_bottoms(block, frame, region))
                bottom = bottom ? std::max(*bottom, b) : b;
        if (bottom) total += *bottom - region.top;
    }
    return total;
}

void compose_into_frames(ComposedStory& out, LayoutContext& context, const model::Document& document,
                         const CompositionJob& job, const model::Story& story,
                         std::optional<std::uint64_t> template_page, std::vector<ChainFrame> chain,
                         const std::vector<const model::Item*>& items,
                         const std::vector<double>& reservations) {
    const std::size_t count = std::min(chain.size(), items.size());
    chain.resize(count);
    const StoryCacheKey key{story.id, template_page};
    StoryCacheEntry entry = take_entry(context, key);
    const std::shared_ptr<const BuiltFrames> before = entry.built_frames;
    if (!entry.built_frames || !entry.built_frames->built_from(document, chain, items, reservations))
        entry.built_frames = built_frames(document, chain, items, reservations);
    // Held apart from the entry, which the flow may replace.
    const std::shared_ptr<const BuiltFrames> built = entry.built_frames;
    const std::vector<text_engine::Frame>& frames = built->frames;
    const std::vector<std::uint64_t>& frame_keys = built->keys;
    const std::vector<ColumnRect>& regions = built->regions;
    VariableValues values = std::exchange(context.variables, VariableValues{});

    FlowArguments args;
    args.document = &document;
    args.blocks = &story.blocks;
    args.frames = &frames;
    args.frame_keys = &frame_keys;
    args.regions = &regions;
    args.text_regions = &built->text_regions;
    args.chain = &chain;
    args.language = document.info.language.empty() ? "en" : document.info.language;
    // Footnote passes compare whole compositions, so they never stop early.
    args.may_defer = reservations.empty();
    args.pages_renumbered = before && before != built && entry.frame_keys == before->keys &&
                            entry.frame_keys != built->keys && only_pages_renumbered(*before, *built);

    Pass pass;
    for (int run = 0; run < 3; ++run) {
        pass = resolve_blocks(document, job, story, entry, template_page, chain, values);
        args.resolved = &pass.resolved;
        args.content_keys = &pass.keys;
        args.keeps = &pass.keeps;
        args.run_breaks = &pass.run_breaks;
        if (!flow_blocks(context, args, entry)) break;
        if (!recheck_pages(entry, chain) || run == 2) break;
    }
    args.resolved = &pass.resolved;
    args.content_keys = &pass.keys;
    args.keeps = &pass.keeps;
    args.run_breaks = &pass.run_breaks;
    if (built->balanced) balance_columns(context, args, entry, frames, frame_keys, items, chain);
    context.variables = std::move(values);

    out.template_page = template_page;
    out.story_id = story.id;
    out.overset = entry.overset;
    if (entry.deferred && entry.deferred->cursor.region < regions.size()) {
        const std::uint64_t frame = regions[entry.deferred->cursor.region].frame;
        out.deferred_page = frame < chain.size() ? chain[frame].page_index : 0;
    }
    out.placements.assign(story.blocks.size(), BlockPlacement{});
    // Built much as the last result: blocks inserted or removed are taken to be where the first text or
    // run differs, so that the chunks after stay shared.
    const std::size_t shown = std::min(entry.blocks.size(), story.blocks.size());
    std::size_t runs = 0;
    for (std::size_t i = 0; i < shown; ++i)
        if (const auto* lines = std::get_if<BlockLines>(&entry.blocks[i].content))
            runs += lines->line_count != 0;
    out.lines.reuse_runs(entry.last_lines, static_cast<std::ptrdiff_t>(runs) -
                                               static_cast<std::ptrdiff_t>(entry.last_lines.run_count()));
    out.texts = entry.last_texts;
    auto texts_added = static_cast<std::ptrdiff_t>(story.blocks.size()) -
                       static_cast<std::ptrdiff_t>(entry.last_texts.size());
    if (!entry.no_text) entry.no_text = std::make_shared<const std::string>();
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
    for (auto& frame : chain) frame.content_bottom = frame.y0;
    auto lower_bottoms = [&chain](const BlockLines& lines) {
        lines.bottoms.each([&chain](const FrameBottom& b) {
            if (b.frame < chain.size())
                chain[b.frame].content_bottom = std::max(chain[b.frame].content_bottom, b.bottom);
        });
    };
    // One walk over the blocks: each is read once while it is in cache.
    bool in_frame_order = true;
    std::optional<std::uint64_t> last_frame;
    for (std::size_t i = 0; i < shown; ++i) {
        const BlockResult& result = entry.blocks[i];
        if (const auto* lines = std::get_if<BlockLines>(&result.content)) {
            lower_bottoms(*lines);
            set_text(i, lines->text);
            if (lines->line_count != 0) {
                in_frame_order = in_frame_order && lines->in_frame_order &&
                                 (!last_frame || lines->first_frame >= *last_frame);
                last_frame = lines->last_frame;
            }
            if (lines->line_count != 0 && lines->first_frame < chain.size()) {
                const auto& t = chain[lines->first_frame].transform;
                out.placements[i] = {1, chain[lines->first_frame].page_index,
                                     t[1] * lines->first_x + t[3] * lines->first_top + t[5]};
            }
            if (lines->line_count != 0 && lines->numbered != i) {
                const std::size_t at = out.lines.size();
                auto& elsewhere = out.numbered_elsewhere;
                if (!elsewhere.empty() && elsewhere.back().line_end == at &&
                    elsewhere.back().last_block < lines->numbered)
                    elsewhere.back().last_block = lines->numbered;
                else
                    elsewhere.push_back({at, at, lines->numbered, lines->numbered});
                elsewhere.back().line_end = at + lines->line_count;
            }
            out.lines.append(lines->lines, lines->line_count);
        } else {
            const auto& table = std::get<TableLayout>(result.content);
            if (!table.fragments.empty() && table.fragments.front().frame < chain.size()) {
                const auto& fragment = table.fragments.front();
                const auto& t = chain[fragment.frame].transform;
                out.placements[i] = {1, chain[fragment.frame].page_index,
                                     t[1] * fragment.x0 + t[3] * fragment.y0 + t[5]};
            }
            out.table_layouts.push_back(table);
            set_text(i, no_text);
        }
    }
    out.lines.drop_leftover_runs();
    entry.last_lines = out.lines;
    for (std::size_t i = shown; i < story.blocks.size(); ++i) set_text(i, no_text);
    out.texts.resize(story.blocks.size());
    entry.last_texts = out.texts;
    for (std::size_t i = shown; i < entry.blocks.size(); ++i)
        if (const auto* lines = std::get_if<BlockLines>(&entry.blocks[i].content)) lower_bottoms(*lines);
    out.lines_in_frame_order = in_frame_order;
    out.frames = std::move(chain);
    align_vertically(out, regions);
    for (const auto& table : out.table_layouts)
        for (const auto& fragment : table.fragments)
            if (fragment.frame < out.frames.size()) {
                double& bottom = out.frames[fragment.frame].content_bottom;
                bottom = std::max(bottom, fragment.y1);
            }
    if (!out.frames.empty()) out.frames.back().overset = entry.overset;
    store_entry(context, key, std::move(entry));
    place_inline_objects(out, pass);
    for (const std::size_t b : pass.with_footnotes)
        for (const auto& note : pass.resolved[b]->footnotes)
            out.footnote_refs.push_back({note.text, b, note.offset, note.number});
}

}  // namespace layout::compose
