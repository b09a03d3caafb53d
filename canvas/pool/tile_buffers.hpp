#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace canvas::pool {

// The pixel buffers of tiles let go of, kept for the next repairs to draw into. An edit repairs a few
// tiles at every key: each would otherwise take a fresh megabyte or more from the system and fault
// every page of it in again, and the ones let go of would pile up until the allocator gives them back.
// Only as many are kept as repairs took lately: tiles let go of while none are repaired, on a scroll or a
// jump to another page, go back to the allocator.
class TileBuffers {
  public:
    // A tile's words at the largest tile side, four times over.
    static constexpr std::size_t kMostBytes = std::size_t{4} * 512 * 512 * 4;

    explicit TileBuffers(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // An empty buffer with room for `words`: one kept, when one is large enough (the smallest such),
    // else a new one.
    std::vector<std::uint32_t> take(std::size_t words);
    // Kept for a later take, when takes since the last kept one ask for it and all kept stay within the
    // bound; let go of otherwise.
    void give(std::vector<std::uint32_t> buffer);
    // The capacity of the buffers kept, in bytes.
    std::size_t bytes_kept() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint32_t>> kept_;
    std::size_t bytes_ = 0;
    std::size_t most_bytes_;
    std::size_t asked_ = 0;  // takes not yet answered by a buffer kept
};

}  // namespace canvas::pool
