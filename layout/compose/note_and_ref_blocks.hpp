#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "layout/model/story.hpp"

namespace layout::compose {

// Which blocks of a story hold a footnote or a cross-reference, kept from the last look at the story. A
// block in a chunk still shared with the blocks looked at then is the same block, so after an edit only
// the chunks it copied are read again, and the very story looked at last is not read at all.
struct NoteAndRefBlocks {
    // The story looked at last; holding it keeps its chunks from being changed in place.
    std::shared_ptr<const model::Story> story;
    std::vector<std::uint8_t> kinds;  // by block: footnote and cross-reference bits
    std::size_t footnotes = 0;        // blocks holding a footnote
    std::size_t cross_refs = 0;       // blocks holding a cross-reference

    // Brings the memo up to the story as it is now.
    void update(const base::Cow<model::Story>& now);
};

using NoteAndRefBlocksByStory = std::unordered_map<model::Id, NoteAndRefBlocks>;

// The story's memo, brought up to date.
const NoteAndRefBlocks& note_and_ref_blocks(NoteAndRefBlocksByStory& memos,
                                            const base::Cow<model::Story>& story);

}  // namespace layout::compose
