#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/cached.hpp"

namespace bench {

// How many times each kept panel was built again, and prepainted anew, over `events`.
inline void print_renders(const std::string& title, const gui::CachedRenders& renders, std::size_t events) {
    const auto tally = [](const std::vector<std::string>& ids) {
        std::map<std::string, std::size_t> counts;
        for (const std::string& id : ids) ++counts[id];
        return counts;
    };
    std::printf("%s: kept panels over %zu events, built again / prepainted anew\n", title.c_str(), events);
    const auto built = tally(renders.ids), prepainted = tally(renders.prepainted);
    std::map<std::string, std::pair<std::size_t, std::size_t>> rows;
    for (const auto& [id, n] : built) rows[id].first = n;
    for (const auto& [id, n] : prepainted) rows[id].second = n;
    for (const auto& [id, n] : rows) std::printf("  %-24s %5zu %5zu\n", id.c_str(), n.first, n.second);
    std::fflush(stdout);
}

}  // namespace bench
