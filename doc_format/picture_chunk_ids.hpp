#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "doc_format/chunk_map.hpp"

namespace doc_format {

// The chunk id of each picture buffer, computed once and kept while the buffer lives, so that saving
// again does not hash pictures that did not change. It holds a reference to every buffer it knows: a
// shared buffer is never changed in place, so an id once known stays right. Buffers that nobody else
// holds any more are let go. Safe to use from several threads.
class PictureChunkIds {
  public:
    ChunkId id_of(const ChunkBytes& bytes);
    // Lets go of the buffers only this table still holds.
    void release_unused();
    std::size_t size() const;

  private:
    struct Entry {
        ChunkBytes bytes;
        ChunkId id;
    };
    mutable std::mutex mutex_;
    std::unordered_map<const std::vector<std::uint8_t>*, Entry> entries_;
};

}  // namespace doc_format
