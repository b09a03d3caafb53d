#include "text_engine/run_slice.hpp"

#include <algorithm>

namespace text_engine {

std::vector<ShapedGlyph> slice_shaped_run(const ShapedRun& run, std::string_view text, std::uint64_t start,
                                          std::uint64_t end) {
    std::uint64_t from = std::max(start, run.start);
    std::uint64_t to = std::min(end, run.end);
    if (from >= to) return {};
    bool cut = from != run.start || to != run.end;
    auto unsafe_at = [&](const ShapedGlyph& g) {
        return g.unsafe_to_break && (g.cluster == from || (to < run.end && g.cluster == to));
    };
    // Left-to-right glyphs come in cluster order, so the cut is found by search.
    if (run.level % 2 == 0) {
        auto by_cluster = [](const ShapedGlyph& g, std::uint64_t c) { return g.cluster < c; };
        auto lo = std::lower_bound(run.glyphs.begin(), run.glyphs.end(), from, by_cluster);
        auto hi = std::lower_bound(lo, run.glyphs.end(), to, by_cluster);
        if (cut && run.face) {
            bool unsafe =
                (lo != run.glyphs.end() && unsafe_at(*lo)) || (hi != run.glyphs.end() && unsafe_at(*hi));
            if (unsafe) return shape_text(text, from, to, *run.face, run.size, run.params, run.level);
        }
        return std::vector<ShapedGlyph>(lo, hi);
    }
    if (cut && run.face && std::any_of(run.glyphs.begin(), run.glyphs.end(), unsafe_at)) {
        return shape_text(text, from, to, *run.face, run.size, run.params, run.level);
    }
    std::vector<ShapedGlyph> out;
    out.reserve(run.glyphs.size());
    for (const auto& g : run.glyphs) {
        if (g.cluster >= from && g.cluster < to) out.push_back(g);
    }
    return out;
}

}  // namespace text_engine
