#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "doc_format/chunk_id.hpp"

namespace doc_format {

// A picture file's bytes, shared with every holder and never changed.
using ChunkBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct Chunk {
    std::string kind;  // "png", "jpg" or "bin" for what this program writes
    ChunkBytes bytes;
};

// One entry per distinct content, in id order.
using ChunkMap = std::map<ChunkId, Chunk>;

// "png" for bytes starting 89 50 4E 47, "jpg" for FF D8 FF, else "bin".
std::string chunk_kind_of(std::span<const std::uint8_t> bytes);

// Stores the bytes under their id; an id already present keeps its entry.
ChunkId add_chunk(ChunkMap& chunks, std::string kind, ChunkBytes bytes);
// The same with an id already computed for these bytes.
void add_chunk(ChunkMap& chunks, const ChunkId& id, std::string kind, ChunkBytes bytes);

}  // namespace doc_format
