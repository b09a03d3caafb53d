#pragma once

#include <cstddef>
#include <vector>

#include "base/chunk_memo.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor {

// The count of each chunk of blocks last read, for each story of the document in order.
template <typename Count>
struct ChunkMemo {
    std::vector<base::ChunkMemo<layout::model::Block, Count>> stories;
};

// Hands add the count of every chunk of every story's blocks in order, counting again only the chunks
// the memo has not seen in that story; the memo then holds this document's.
template <typename Count, typename CountChunk, typename Add>
void add_chunk_counts(const layout::model::Document& document, ChunkMemo<Count>& memo, CountChunk count_chunk,
                      Add add) {
    memo.stories.resize(document.stories.size());
    for (std::size_t s = 0; s < document.stories.size(); ++s)
        for (const Count& chunk : memo.stories[s].update(document.stories[s]->blocks, count_chunk)) add(chunk);
}

}  // namespace quirel_app::editor
