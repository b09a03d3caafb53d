#pragma once

#include <cstddef>

namespace base {

// The processors this process may run on: those of its affinity mask, which taskset, a container's
// cpuset or a service's CPU limits narrow, else those online. At least 1.
std::size_t usable_cores();

}  // namespace base
