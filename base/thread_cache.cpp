#include "base/thread_cache.hpp"

#include <cstddef>

// Bound when the program links jemalloc, null otherwise (sanitized builds, tests), so base needs no
// allocator of its own.
extern "C" int mallctl(const char* name, void* old_value, std::size_t* old_length, void* new_value,
                       std::size_t new_length) __attribute__((weak));

namespace base {

void give_back_thread_cache() {
    if (mallctl) (void)mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
}

bool thread_caches_can_be_given_back() {
    return mallctl != nullptr;
}

}  // namespace base
