#pragma once

namespace base {

// Gives the free blocks the calling thread's allocator cache holds back to the shared arenas, where the
// program runs on jemalloc; nothing under any other allocator. For a pool thread that goes idle after a
// burst: its cache would otherwise keep them, unused by any other thread, until it works again.
void give_back_thread_cache();
// Whether `give_back_thread_cache` does anything here: false unless the program runs on jemalloc.
bool thread_caches_can_be_given_back();

}  // namespace base
