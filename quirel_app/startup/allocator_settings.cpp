#include "quirel_app/startup/allocator_settings.hpp"

#include <malloc.h>

namespace quirel_app::startup {

namespace {

// Two arenas keep the render threads from queueing on one lock; one per thread, as the allocator
// would make, keeps hundreds of megabytes freed in arenas that are seldom used again.
constexpr int kMostArenas = 2;

// Buffers this large (a 512-pixel tile is 1 MB) are mapped and unmapped on their own. A threshold set
// here stays put: left to itself the allocator raises it at the first such buffer freed and then keeps
// every freed tile and picture inside an arena.
constexpr int kMappedFrom = 128 * 1024;

}  // namespace

void tune_allocator() {
    mallopt(M_ARENA_MAX, kMostArenas);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

}  // namespace quirel_app::startup
