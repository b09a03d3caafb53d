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

void NoteAndRefBlocks::update(const model::BlockList& now) {
    // Blocks in chunks shared with those looked at last keep their kinds, wherever those chunks moved;
    // only the blocks of the other chunks are read.
    std::vector<std::uint8_t> fresh(now.size());
    std::vector<char> known(now.size(), 0);
    for (const base::SharedRun& run : shared_runs(now, blocks)) {
        const auto from = kinds.begin() + static_cast<std::ptrdiff_t>(run.at_b);
        std::copy(from, from + static_cast<std::ptrdiff_t>(run.count),
                  fresh.begin() + static_cast<std::ptrdiff_t>(run.at_a));
        std::fill_n(known.begin() + static_cast<std::ptrdiff_t>(run.at_a), run.count, 1);
    }
    footnotes = 0;
    cross_refs = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (!known[i]) fresh[i] = block_kinds(now[i]);
        footnotes += (fresh[i] & kFootnote) != 0;
        cross_refs += (fresh[i] & kCrossRef) != 0;
    }
    kinds = std::move(fresh);
    blocks = now;
}

const NoteAndRefBlocks& note_and_ref_blocks(NoteAndRefBlocksByStory& memos, const model::Story& story) {
    NoteAndRefBlocks& memo = memos[story.id];
    memo.update(story.blocks);
    return memo;
}

}  // namespace layout::compose
