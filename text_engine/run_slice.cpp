#include "text_engine/run_slice.hpp"

#include <algorithm>
#include <iterator>

namespace text_engine {
namespace {

using GlyphIt = std::vector<ShapedGlyph>::const_iterator;

// The first glyph from `begin` on of cluster `c` or later in a left-to-right run. Text that shapes one glyph
// a byte has it where the offset says, so that place and its neighbours are tried before a search.
GlyphIt first_glyph_at(const ShapedRun& run, std::uint64_t c, GlyphIt begin) {
    const auto& glyphs = run.glyphs;
    const auto end = glyphs.end();
    auto is_first = [&](GlyphIt at) {
        return (at == end || at->cluster >= c) && (at == begin || std::prev(at)->cluster < c);
    };
    const std::uint64_t guess = c - std::min(c, run.start);
    if (guess <=
        static_cast<std::uint64_t>(end - begin) + static_cast<std::uint64_t>(begin - glyphs.begin())) {
        const auto at = glyphs.begin() + static_cast<std::ptrdiff_t>(guess);
        if (at >= begin) {
            for (auto near = at; near >= begin && at - near < 4; --near) {
                if (is_first(near)) return near;
                if (near == begin) break;
            }
        }
    }
    auto by_cluster = [](const ShapedGlyph& g, std::uint64_t x) { return g.cluster < x; };
    return std::lower_bound(begin, end, c, by_cluster);
}

}  // namespace

void slice_shaped_run(const ShapedRun& run, std::string_view text, std::uint64_t start, std::uint64_t end,
                      std::vector<ShapedGlyph>& out) {
    out.clear();
    std::uint64_t from = std::max(start, run.start);
    std::uint64_t to = std::min(end, run.end);
    if (from >= to) return;
    bool cut = from != run.start || to != run.end;
    auto unsafe_at = [&](const ShapedGlyph& g) {
        return g.unsafe_to_break && (g.cluster == from || (to < run.end && g.cluster == to));
    };
    // Left-to-right glyphs come in cluster order, so the cut is found by search.
    if (run.level % 2 == 0) {
        auto lo = first_glyph_at(run, from, run.glyphs.begin());
        auto hi = first_glyph_at(run, to, lo);
        if (cut && run.face) {
            bool unsafe =
                (lo != run.glyphs.end() && unsafe_at(*lo)) || (hi != run.glyphs.end() && unsafe_at(*hi));
            if (unsafe) {
                out = shape_text(text, from, to, *run.face, run.size, run.params, run.level);
                return;
            }
        }
        out.assign(lo, hi);
        return;
    }
    if (cut && run.face && std::any_of(run.glyphs.begin(), run.glyphs.end(), unsafe_at)) {
        out = shape_text(text, from, to, *run.face, run.size, run.params, run.level);
        return;
    }
    for (const auto& g : run.glyphs) {
        if (g.cluster >= from && g.cluster < to) out.push_back(g);
    }
}

}  // namespace text_engine
