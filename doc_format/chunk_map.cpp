#include "doc_format/chunk_map.hpp"

#include "base/fatal.hpp"

namespace doc_format {

std::string chunk_kind_of(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 0x50 && bytes[2] == 0x4E && bytes[3] == 0x47)
        return "png";
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "jpg";
    return "bin";
}

ChunkId add_chunk(ChunkMap& chunks, std::string kind, ChunkBytes bytes) {
    if (!bytes) base::fatal("add_chunk needs a byte buffer");
    const ChunkId id = hash_chunk(*bytes);
    add_chunk(chunks, id, std::move(kind), std::move(bytes));
    return id;
}

void add_chunk(ChunkMap& chunks, const ChunkId& id, std::string kind, ChunkBytes bytes) {
    chunks.try_emplace(id, Chunk{std::move(kind), std::move(bytes)});
}

}  // namespace doc_format
