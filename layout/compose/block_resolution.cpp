#include "layout/compose/block_resolution.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "layout/compose/paragraph_preparation.hpp"

namespace layout::compose {

namespace {

// Below this many blocks, comparing them with their memos on one thread is quicker than sharing it out.
constexpr std::size_t kBlocksComparedAlone = 256;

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

// Taken out first: the two may share a chunk that writing to either copies.
void move_memo(base::CowVector<ExpansionMemo>& memos, std::size_t from, std::size_t to) {
    ExpansionMemo moved = std::move(memos.make_mut(from));
    memos.make_mut(to) = std::move(moved);
}

// The memos moved to the blocks they were made for, as aligned, in place: a fresh list for a long story
// is most of a megabyte of new pages on every Return. Aligned memos keep their order, so those moving
// towards the back move from the back first and those moving towards the front from the front first,
// each before its place is taken.
void move_memos(base::CowVector<ExpansionMemo>& memos, const MemoAlignment& alignment) {
    if (!alignment.moved && memos.size() == alignment.old.size()) return;
    const std::vector<std::size_t>& old = alignment.old;
    const std::size_t from_count = memos.size();
    const auto source = [&](std::size_t i) { return old[i] < from_count ? old[i] : kNoMemo; };
    if (memos.size() < old.size()) memos.resize(old.size());
    for (std::size_t i = old.size(); i-- > 0;)
        if (const std::size_t o = source(i); o != kNoMemo && o < i) move_memo(memos, o, i);
    for (std::size_t i = 0; i < old.size(); ++i)
        if (const std::size_t o = source(i); o != kNoMemo && o > i) move_memo(memos, o, i);
    for (std::size_t i = 0; i < old.size(); ++i)
        if (source(i) == kNoMemo) memos.make_mut(i) = ExpansionMemo{};
    memos.resize(old.size());
}

// Whether each block is still the one its memo was made from; whether the memo can stand for it is the
// caller's to tell. Blocks not already known to be the same are compared by value, which is most of the
// cost of a pass after an edit that copied many blocks; they are independent, so they are compared on
// all cores when there are many.
std::vector<char> unchanged_blocks(const base::CowVector<ExpansionMemo>& memos,
                                   const model::BlockList& expanded, const model::Story& story,
                                   MemoAlignment alignment) {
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

// Block i in a sorted list of blocks when `in`, else not.
void mark(std::vector<std::size_t>& list, std::size_t i, bool in) {
    const auto at = std::lower_bound(list.begin(), list.end(), i);
    const bool there = at != list.end() && *at == i;
    if (in && !there) list.insert(at, i);
    if (!in && there) list.erase(at);
}

// Block i noted in the pass: appended, or in a pass that already holds every block, written over.
void note_block(ResolvedBlocks& pass, std::size_t i, const ExpansionMemo& memo) {
    if (i < pass.resolved.size()) {
        pass.resolved[i] = memo.expanded.get();
        pass.keys[i] = memo.content_key;
        pass.keeps[i] = memo.keeps_with_next;
        mark(pass.with_objects, i, memo.has_objects);
        mark(pass.with_footnotes, i, memo.has_footnotes);
        mark(pass.run_breaks, i, memo.breaks_run);
        return;
    }
    pass.resolved.push_back(memo.expanded.get());
    pass.keys.push_back(memo.content_key);
    pass.keeps.push_back(memo.keeps_with_next);
    if (memo.has_objects) pass.with_objects.push_back(i);
    if (memo.has_footnotes) pass.with_footnotes.push_back(i);
    if (memo.breaks_run) pass.run_breaks.push_back(i);
}

// What one block's expansion needs besides the block and its memo.
struct BlockInputs {
    const model::Document& document;
    const CompositionJob& job;
    const StoryCacheEntry& entry;
    std::optional<std::uint64_t> template_page;
    const std::vector<ChainFrame>& chain;
    const VariableValues& values;
};

// Block i expanded anew into its memo, after `numbering`, which it moves on.
void expand_block(const BlockInputs& in, std::size_t i, const model::Block& block, ExpansionMemo& memo,
                  NumberingState& numbering) {
    const std::uint64_t page = expansion_page(in.entry, i, in.template_page, in.chain);
    memo.numbering_before = numbering;
    auto resolved = std::make_shared<ExpandedBlock>();
    const auto* para = std::get_if<model::Para>(&block);
    if (para != nullptr)
        *resolved = expand_paragraph(in.document, in.job, *para, numbering, page, in.values);
    else
        resolved->table = true;
    memo.breaks_run = para == nullptr || para->start != model::ParaStart::Anywhere;
    memo.numbering_after = numbering;
    memo.content_key = content_key(*resolved, block, in.document.styles);
    memo.page_dependent = resolved->page_dependent;
    memo.keeps_with_next = !resolved->table && resolved->paragraph.style.keep.with_next > 0;
    memo.has_objects = !resolved->objects.empty();
    memo.has_footnotes = !resolved->footnotes.empty();
    memo.expanded = std::move(resolved);
}

// Block i of the pass, taken from its memo when the memo stands for it (`same`: the memo was made from
// this very block), else from `ahead` when that was expanded after the same numbering, else expanded
// anew into the memo.
void resolve_block(const BlockInputs& in, std::size_t i, const model::Block& block, bool same,
                   ExpansionMemo& memo, NumberingState& numbering, ResolvedBlocks& pass,
                   ExpansionMemo* ahead = nullptr) {
    // An expansion that shows nothing page-dependent is the same on any page, so the page is not
    // looked up for it: that would read every block's last result.
    if (same && memo.expanded && !memo.page_dependent && memo.numbering_before == numbering) {
        numbering = memo.numbering_after;
        note_block(pass, i, memo);
        return;
    }
    if (ahead != nullptr && ahead->expanded && ahead->numbering_before == numbering) {
        memo = std::move(*ahead);
        numbering = memo.numbering_after;
    } else {
        expand_block(in, i, block, memo, numbering);
    }
    note_block(pass, i, memo);
    pass.page_dependent += memo.page_dependent;
}

// Below this many blocks a first pass expands them on one thread.
constexpr std::size_t kBlocksExpandedAlone = 512;

// A story's first pass, its blocks expanded on all cores before the pass takes them in order: each as if
// no list or footnote were numbered before it. Blocks after a list or a footnote are expanded again in
// order, so the pass comes out as it would on one thread.
std::vector<ExpansionMemo> expanded_ahead(const BlockInputs& in, const model::Story& story) {
    std::vector<ExpansionMemo> ahead(story.blocks.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, ahead.size(), 64),
                      [&](const tbb::blocked_range<std::size_t>& r) {
                          for (std::size_t i = r.begin(); i < r.end(); ++i) {
                              NumberingState none;
                              expand_block(in, i, story.blocks[i], ahead[i], none);
                          }
                      });
    return ahead;
}

// Entries [front, front + had) of a list become `now` entries, those made anew set to `fill`.
template <typename List, typename T>
void resize_between(List& list, std::size_t front, std::size_t now, std::size_t had, const T& fill) {
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(front);
    if (now > had)
        list.insert(at + static_cast<std::ptrdiff_t>(had), now - had, fill);
    else
        list.erase(at + static_cast<std::ptrdiff_t>(now), at + static_cast<std::ptrdiff_t>(had));
}

// A sorted list of blocks without those in [from, to), the ones after moved by `shift`.
void move_marks(std::vector<std::size_t>& list, std::size_t from, std::size_t to, std::ptrdiff_t shift) {
    const auto first = std::lower_bound(list.begin(), list.end(), from);
    const auto last = std::lower_bound(first, list.end(), to);
    for (auto at = last; at != list.end(); ++at)
        *at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*at) + shift);
    list.erase(first, last);
}

// Blocks between the chunks shared at the front and at the back that are compared one by one at most;
// past them the whole pass is made, on all cores.
constexpr std::size_t kBlocksBetweenSharedAtMost = 512;

// The pass made from the last one when the story holds the blocks last expanded in the same chunks at
// its front and back, and none of them shows anything page-dependent: only the blocks between those
// chunks are compared and expanded, and the blocks after them as far as their numbering differs from
// the last pass's. The last pass is changed in place, so a keystroke copies none of its lists, and a
// Return or a join only moves the entries after it. False, with nothing changed, when the story does not
// allow it.
bool resolve_changes(const BlockInputs& in, const model::Story& story, StoryCacheEntry& entry) {
    if (!entry.resolved || entry.resolved->page_dependent != 0) return false;
    const ResolvedBlocks& last = *entry.resolved;
    base::CowVector<ExpansionMemo>& memos = entry.expansions;
    const model::BlockList& expanded = entry.expanded_blocks;
    const model::BlockList& blocks = story.blocks;
    const std::size_t n = blocks.size();
    const std::size_t m = expanded.size();
    if (n == 0 || m == 0 || memos.size() != m || last.keys.size() != m) return false;
    const std::vector<base::SharedRun> runs = shared_runs(blocks, expanded);
    if (runs.empty()) return false;
    const std::size_t front = runs.front().at_a == 0 && runs.front().at_b == 0 ? runs.front().count : 0;
    const base::SharedRun& tail = runs.back();
    std::size_t back = tail.at_a + tail.count == n && tail.at_b + tail.count == m ? tail.count : 0;
    back = std::min(back, std::min(n, m) - front);
    // Blocks [front, a1) now stand where [front, b1) stood.
    const std::size_t a1 = n - back;
    const std::size_t b1 = m - back;
    if ((a1 - front) + (b1 - front) > kBlocksBetweenSharedAtMost) return false;
    const auto shift = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(m);

    // The memos of the blocks between, matched as after any edit: one to one when as many, else from the
    // front while equal and the rest from the back.
    const std::size_t la = a1 - front;
    const std::size_t lb = b1 - front;
    std::vector<std::size_t> old(la, kNoMemo);
    std::vector<char> same(la, 0);
    std::size_t equal_front = 0;
    if (la != lb)
        for (; equal_front < std::min(la, lb) && expanded[front + equal_front] == blocks[front + equal_front];
             ++equal_front) {
            old[equal_front] = front + equal_front;
            same[equal_front] = 1;
        }
    for (std::size_t k = 0; k < std::min(la, lb) - equal_front; ++k) old[la - 1 - k] = b1 - 1 - k;
    if (la == lb)
        for (std::size_t k = 0; k < la; ++k) old[k] = front + k;
    // As many blocks as before keep their memos in place; otherwise the memos after them move.
    if (la != lb) {
        std::vector<ExpansionMemo> between(la);
        for (std::size_t k = 0; k < la; ++k)
            if (old[k] != kNoMemo) between[k] = std::move(memos.make_mut(old[k]));
        resize_between(memos, front, la, lb, ExpansionMemo{});
        for (std::size_t k = 0; k < la; ++k) memos.make_mut(front + k) = std::move(between[k]);
    }
    for (std::size_t k = 0; k < la; ++k) {
        if (old[k] == kNoMemo || same[k]) continue;
        const ExpansionMemo& memo = memos[front + k];
        if (memo.expanded && !memo.page_dependent) same[k] = expanded[old[k]] == blocks[front + k];
    }

    NumberingState numbering = front > 0 ? memos[front - 1].numbering_after : NumberingState{};
    // Past the blocks between, every block is the one its memo was made from, and the memos follow one
    // another: once the numbering before one is the memo's, the rest are as in the last pass.
    auto resolve_from_front = [&](ResolvedBlocks& pass) {
        std::size_t i = front;
        for (auto block = blocks.begin() + static_cast<std::ptrdiff_t>(front); i < n; ++i, ++block) {
            const bool shared = i >= a1;
            if (shared && memos[i].numbering_before == numbering) break;
            resolve_block(in, i, *block, shared || same[i - front], memos.make_mut(i), numbering, pass);
        }
        return i;
    };
    // The keys before `front`, and those from where the walk stopped on, are the last pass's.
    const auto keep_keys = [&](std::size_t stopped) {
        entry.keyed_front = std::min(entry.keyed_front, front);
        entry.keyed_back = std::min(entry.keyed_back, n - stopped);
    };
    if (la == lb) {
        keep_keys(resolve_from_front(*entry.resolved));
        return true;
    }

    // Otherwise the last pass is changed in place too: the blocks between take as many entries as they
    // are now, and the entries after them move with their blocks.
    ResolvedBlocks& pass = *entry.resolved;
    resize_between(pass.resolved, front, la, lb, static_cast<const ExpandedBlock*>(nullptr));
    resize_between(pass.keys, front, la, lb, std::uint64_t{0});
    resize_between(pass.keeps, front, la, lb, char{0});
    for (std::vector<std::size_t>* list : {&pass.with_objects, &pass.with_footnotes, &pass.run_breaks})
        move_marks(*list, front, b1, shift);
    keep_keys(resolve_from_front(pass));
    return true;
}

}  // namespace

const ResolvedBlocks& resolve_blocks(const model::Document& document, const CompositionJob& job,
                                     const model::Story& story, StoryCacheEntry& entry,
                                     std::optional<std::uint64_t> template_page,
                                     const std::vector<ChainFrame>& chain, const VariableValues& values,
                                     bool first_on_all_cores) {
    if (!entry.expansion_inputs || !same_expansion_inputs(*entry.expansion_inputs, document, job)) {
        entry.expansions.clear();
        entry.expanded_blocks.clear();
        entry.resolved.reset();
        entry.expansion_inputs = expansion_inputs(document, job);
    }
    const BlockInputs in{document, job, entry, template_page, chain, values};
    base::CowVector<ExpansionMemo>& memos = entry.expansions;
    const model::BlockList& expanded = entry.expanded_blocks;
    // The memos follow their blocks to where those stand now.
    if (memos.size() != expanded.size()) memos.clear();
    if (!resolve_changes(in, story, entry)) {
        std::vector<ExpansionMemo> ahead;
        if (first_on_all_cores && expanded.empty() && story.blocks.size() >= kBlocksExpandedAlone &&
            preparation_concurrency() > 1)
            ahead = expanded_ahead(in, story);
        entry.keyed_front = entry.keyed_back = 0;
        MemoAlignment alignment = align_memos(expanded, story.blocks);
        move_memos(memos, alignment);
        memos.resize(story.blocks.size());
        const std::vector<char> same = unchanged_blocks(memos, expanded, story, std::move(alignment));
        ResolvedBlocks& pass = entry.resolved.emplace();
        NumberingState numbering;
        pass.resolved.reserve(story.blocks.size());
        pass.keys.reserve(story.blocks.size());
        pass.keeps.reserve(story.blocks.size());
        auto block = story.blocks.begin();
        for (std::size_t i = 0; i < story.blocks.size(); ++i, ++block)
            resolve_block(in, i, *block, same[i], memos.make_mut(i), numbering, pass,
                          ahead.empty() ? nullptr : &ahead[i]);
    }
    entry.expanded_blocks = story.blocks;
    return *entry.resolved;
}

}  // namespace layout::compose
