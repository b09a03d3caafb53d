#include "canvas/pool/tile_buffers.hpp"

#include <algorithm>
#include <utility>

namespace canvas::pool {

namespace {

// Takes are counted up to this many: a run of repairs asks for no more buffers than the bound holds.
constexpr std::size_t kMostAsked = 16;

std::size_t bytes_of(const std::vector<std::uint32_t>& buffer) {
    return buffer.capacity() * sizeof(std::uint32_t);
}

}  // namespace

std::vector<std::uint32_t> TileBuffers::take(std::size_t words) {
    std::vector<std::uint32_t> taken;
    {
        std::lock_guard lock(mutex_);
        asked_ = std::min(asked_ + 1, kMostAsked);
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->capacity() >= words && (best == kept_.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != kept_.end()) {
            taken = std::move(*best);
            kept_.erase(best);
            bytes_ -= bytes_of(taken);
        }
    }
    taken.clear();
    if (taken.capacity() < words) taken.reserve(words);
    return taken;
}

void TileBuffers::give(std::vector<std::uint32_t> buffer) {
    const std::size_t bytes = bytes_of(buffer);
    if (bytes == 0 || bytes > most_bytes_) return;
    std::lock_guard lock(mutex_);
    if (asked_ == 0 || bytes_ + bytes > most_bytes_) return;
    --asked_;
    bytes_ += bytes;
    kept_.push_back(std::move(buffer));
}

std::size_t TileBuffers::bytes_kept() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace canvas::pool
