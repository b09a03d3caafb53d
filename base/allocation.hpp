#pragma once

#include <new>
#include <stdexcept>
#include <utility>

namespace base {

// Runs allocations whose sizes outside input decides, such as a picture's pixels or a file's bytes:
// false when the memory is not there or the size is past what a container can hold, so the reader
// can refuse the input instead of ending the program.
template <typename Allocate>
[[nodiscard]] bool allocated(Allocate&& allocate) {
    try {
        std::forward<Allocate>(allocate)();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace base
