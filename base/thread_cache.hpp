#pragma once

namespace base {

// Gives the free blocks the calling thread's allocator cache holds back to the shared arenas, where the
// program runs on jemalloc; nothing under any other allocator. For a pool thread that goes idle after a
// burst: its cache would otherwise keep them, unused by any other thread, until it works again.
void give_back_thread_cache();

}  // namespace base
