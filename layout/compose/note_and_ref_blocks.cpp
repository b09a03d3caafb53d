#include "layout/compose/note_and_ref_blocks.hpp"

#include <algorithm>

namespace layout::compose {

namespace {

constexpr std::uint8_t kFootnote = 1;
constexpr std::uint8_t kCrossRef = 2;

std::uint8_t para_kinds(const model::Para& para) {
    std::uint8_t kinds = 0;
    for (const model::Run& run : para.runs) {
        if (!run.special) continue;
        if (std::holds_alternative<model::Footnote>(*run.special)) kinds |= kFootnote;
        if (std::holds_alternative<model::CrossRef>(*run.special)) kinds |= kCrossRef;
    }
    return kinds;
}

// Footnotes count only in a story's own paragraphs; cross-references in table cells too.
std::uint8_t block_kinds(const model::Block& block) {
    if (const auto* para = std::get_if<model::Para>(&block)) return para_kinds(*para);
    std::uint8_t kinds = 0;
    for (const model::Cell& cell : std::get<model::Table>(block).cells)
        for (const model::Para& inner : cell.paragraphs) kinds |= para_kinds(inner) & kCrossRef;
    return kinds;
}

}  // namespace

void NoteAndRefBlocks::update(const base::Cow<model::Story>& story_now) {
    if (story == story_now.shared()) return;
    const model::BlockList none;
    const model::BlockList& blocks = story ? story->blocks : none;
    const model::BlockList& now = story_now->blocks;
    // Blocks in chunks shared with those looked at last keep their kinds, wherever those chunks moved;
    // only the blocks of the other chunks are read.
    const std::vector<base::SharedRun> runs = shared_runs(now, blocks);
    const bool in_place =
        now.size() == blocks.size() &&
        std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r.at_a == r.at_b; });
    auto each_other = [&](auto&& read) {
        std::size_t i = 0;
        for (const base::SharedRun& run : runs) {
            for (; i < run.at_a; ++i) read(i);
            i = run.at_a + run.count;
        }
        for (; i < now.size(); ++i) read(i);
    };
    if (in_place) {
        each_other([&](std::size_t i) {
            footnotes -= (kinds[i] & kFootnote) != 0;
            cross_refs -= (kinds[i] & kCrossRef) != 0;
            kinds[i] = block_kinds(now[i]);
            footnotes += (kinds[i] & kFootnote) != 0;
            cross_refs += (kinds[i] & kCrossRef) != 0;
        });
    } else {
        std::vector<std::uint8_t> fresh(now.size());
        for (const base::SharedRun& run : runs) {
            const auto from = kinds.begin() + static_cast<std::ptrdiff_t>(run.at_b);
            std::copy(from, from + static_cast<std::ptrdiff_t>(run.count),
                      fresh.begin() + static_cast<std::ptrdiff_t>(run.at_a));
        }
        // Blocks in the shared runs keep their counts: only those left out of them, before and now, are
        // counted, not the whole story. The runs stand in order in both lists.
        const auto tally = [&](std::uint8_t k, bool add) {
            const std::size_t f = (k & kFootnote) != 0, c = (k & kCrossRef) != 0;
            footnotes = add ? footnotes + f : footnotes - f;
            cross_refs = add ? cross_refs + c : cross_refs - c;
        };
        std::size_t before = 0;
        for (const base::SharedRun& run : runs) {
            for (; before < run.at_b; ++before) tally(kinds[before], false);
            before = std::max(before, run.at_b + run.count);
        }
        for (; before < kinds.size(); ++before) tally(kinds[before], false);
        each_other([&](std::size_t i) {
            fresh[i] = block_kinds(now[i]);
            tally(fresh[i], true);
        });
        kinds = std::move(fresh);
    }
    story = story_now.shared();
}

const NoteAndRefBlocks& note_and_ref_blocks(NoteAndRefBlocksByStory& memos,
                                            const base::Cow<model::Story>& story) {
    NoteAndRefBlocks& memo = memos[story->id];
    memo.update(story);
    return memo;
}

}  // namespace layout::compose
