#include "doc_format/picture_chunk_ids.hpp"

namespace doc_format {

ChunkId PictureChunkIds::id_of(const ChunkBytes& bytes) {
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(bytes.get());
        if (it != entries_.end()) return it->second.id;
    }
    // Hashed outside the lock: two threads may both hash a new buffer, and both get the same id.
    const ChunkId id = hash_chunk(*bytes);
    std::lock_guard lock(mutex_);
    entries_.try_emplace(bytes.get(), Entry{bytes, id});
    return id;
}

void PictureChunkIds::release_unused() {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [](const auto& entry) { return entry.second.bytes.use_count() == 1; });
}

std::size_t PictureChunkIds::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace doc_format
