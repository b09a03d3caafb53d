#include "bench/bench_main.hpp"

#include <algorithm>
#include <fstream>
#include <string>

namespace bench {
namespace {
double g_scale = 1.0;
}

void set_scale(double scale) {
    g_scale = scale;
}

double scale() {
    return g_scale;
}

std::size_t scaled(std::size_t full, std::size_t minimum) {
    return std::max(minimum, static_cast<std::size_t>(static_cast<double>(full) * g_scale));
}

std::size_t status_bytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::stoull(line.substr(field.size())) * 1024;
    return 0;
}

}  // namespace bench
