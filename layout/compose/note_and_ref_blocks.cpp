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
    constexpr std::size_t chunk = model::BlockList::chunk_size;
    // Chunks are shared from the front up to the first one an edit copied; where the count changed, the
    // blocks after that one have moved, so they are all read again.
    const bool same_count = blocks.size() == now.size();
    const std::size_t common = std::min(blocks.size(), now.size());
    std::size_t from = 0;
    auto shared_chunk = [&](std::size_t at) { return at < common && &blocks[at] == &now[at]; };
    while (from < common && shared_chunk(from)) from += chunk;
    from = std::min(from, common);
    auto forget = [&](std::size_t i) {
        footnotes -= (kinds[i] & kFootnote) != 0;
        cross_refs -= (kinds[i] & kCrossRef) != 0;
    };
    auto note = [&](std::size_t i) {
        kinds[i] = block_kinds(now[i]);
        footnotes += (kinds[i] & kFootnote) != 0;
        cross_refs += (kinds[i] & kCrossRef) != 0;
    };
    if (same_count) {
        for (std::size_t start = from; start < now.size(); start += chunk) {
            if (start != from && shared_chunk(start)) continue;
            for (std::size_t i = start; i < std::min(start + chunk, now.size()); ++i) {
                forget(i);
                note(i);
            }
        }
    } else {
        for (std::size_t i = from; i < kinds.size(); ++i) forget(i);
        kinds.resize(now.size());
        for (std::size_t i = from; i < now.size(); ++i) note(i);
    }
    blocks = now;
}

const NoteAndRefBlocks& note_and_ref_blocks(NoteAndRefBlocksByStory& memos, const model::Story& story) {
    NoteAndRefBlocks& memo = memos[story.id];
    memo.update(story.blocks);
    return memo;
}

}  // namespace layout::compose
