#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "layout/model/story.hpp"

namespace layout::compose {

// Which blocks of a story hold a footnote or a cross-reference, kept from the last look at the story. A
// block in a chunk still shared with the blocks looked at then is the same block, so after an edit only
// the chunks it copied are read again.
struct NoteAndRefBlocks {
    model::BlockList blocks;
    std::vector<std::uint8_t> kinds;  // by block: footnote and cross-reference bits
    std::size_t footnotes = 0;        // blocks holding a footnote
    std::size_t cross_refs = 0;       // blocks holding a cross-reference

    // Brings the memo up to the story's blocks as they are now.
    void update(const model::BlockList& now);
};

using NoteAndRefBlocksByStory = std::unordered_map<model::Id, NoteAndRefBlocks>;

// The story's memo, brought up to date.
const NoteAndRefBlocks& note_and_ref_blocks(NoteAndRefBlocksByStory& memos, const model::Story& story);

}  // namespace layout::compose
