#pragma once

// The heap through the allocator the program runs on: jemalloc when it is linked in, else glibc's.
#include <malloc.h>

#include <cstdint>
#include <string>

#ifdef FOLVANE_JEMALLOC
#include <jemalloc/jemalloc.h>
#endif

namespace bench {

// Bytes handed out and not yet given back.
inline double heap_in_use() {
#ifdef FOLVANE_JEMALLOC
    std::uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    std::size_t allocated = 0;
    size = sizeof(allocated);
    mallctl("stats.allocated", &allocated, &size, nullptr, 0);
    return double(allocated);
#else
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
#endif
}

// Gives the allocator's free pages back to the system.
inline void give_back_free_pages() {
#ifdef FOLVANE_JEMALLOC
    const std::string purge = "arena." + std::to_string(MALLCTL_ARENAS_ALL) + ".purge";
    mallctl(purge.c_str(), nullptr, nullptr, nullptr, 0);
#else
    malloc_trim(0);
#endif
}

}  // namespace bench
