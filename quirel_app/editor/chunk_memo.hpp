#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <utility>

#include "layout/model/document.hpp"

namespace quirel_app::editor {

// The counts of each chunk of blocks last read, by its address, and the stories that hold those chunks,
// so that no address in it can come back for another chunk while the memo lives.
template <typename Count>
struct ChunkMemo {
    layout::model::StoryList stories;
    std::unordered_map<const layout::model::Block*, Count> chunks;
};

// Hands add the count of every chunk of every story's blocks in order, counting again only the chunks
// the memo does not hold; the memo then holds this document's.
template <typename Count, typename CountChunk, typename Add>
void add_chunk_counts(const layout::model::Document& document, ChunkMemo<Count>& memo, CountChunk count_chunk,
                      Add add) {
    std::unordered_map<const layout::model::Block*, Count> chunks;
    for (const auto& story : document.stories) {
        const layout::model::BlockList& blocks = story->blocks;
        for (std::size_t c = 0; c < blocks.chunk_count(); ++c) {
            const std::span<const layout::model::Block> chunk = blocks.chunk(c);
            const auto [mine, fresh] = chunks.try_emplace(chunk.data());
            if (fresh) {
                const auto kept = memo.chunks.find(chunk.data());
                mine->second = kept != memo.chunks.end() ? kept->second : count_chunk(chunk);
            }
            add(std::as_const(mine->second));
        }
    }
    memo.stories = document.stories;
    memo.chunks = std::move(chunks);
}

}  // namespace quirel_app::editor
