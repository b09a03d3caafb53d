#pragma once

#include <cstddef>
#include <string_view>

namespace bench {

// The input scale given as --scale=F (default 1): ./test runs every benchmark once at a
// tiny scale so none of them rots, while a Release run at 1 gives the real figures.
double scale();
void set_scale(double scale);

// `full` scaled, never below `minimum`.
std::size_t scaled(std::size_t full, std::size_t minimum = 1);

// Resident and high-water sizes of this process in bytes, from /proc/self/status.
std::size_t status_bytes(std::string_view field);

}  // namespace bench
