#include "text_engine/glyph_list.hpp"

#include <algorithm>

namespace text_engine {

GlyphList::GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises) {
    if (glyphs.empty()) return;
    if (std::all_of(rises.begin(), rises.end(), [](float r) { return r == 0.0f; })) rises.clear();
    rises.shrink_to_fit();
    Held held;
    held.rises = std::move(rises);
    const auto lowest = std::min_element(glyphs.begin(), glyphs.end(),
                                         [](const auto& a, const auto& b) { return a.cluster < b.cluster; });
    held.first_cluster = lowest->cluster;
    const bool fits = std::all_of(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& g) {
        return g.cluster - held.first_cluster <= 0xFFFF && (g.glyph < 0xFFFF || g.glyph == kNoGlyph);
    });
    if (fits) {
        held.narrow.reserve(glyphs.size());
        for (const PlacedGlyph& g : glyphs)
            held.narrow.push_back({static_cast<std::uint16_t>(g.cluster - held.first_cluster),
                                   static_cast<std::uint16_t>(g.glyph == kNoGlyph ? 0xFFFF : g.glyph), g.x,
                                   g.advance});
    } else {
        glyphs.shrink_to_fit();
        held.wide = std::move(glyphs);
    }
    held_ = std::make_shared<const Held>(std::move(held));
}

std::vector<PlacedGlyph> GlyphList::all() const {
    return std::vector<PlacedGlyph>(begin(), end());
}

void GlyphList::shift(float dx) {
    if (!held_ || dx == 0.0f) return;
    std::vector<PlacedGlyph> moved = all();
    for (PlacedGlyph& g : moved) g.x += dx;
    *this = GlyphList(std::move(moved), held_->rises);
}

std::size_t GlyphList::bytes() const {
    if (!held_) return 0;
    return sizeof(Held) + held_->narrow.capacity() * sizeof(Narrow) +
           held_->wide.capacity() * sizeof(PlacedGlyph) + held_->rises.capacity() * sizeof(float);
}

}  // namespace text_engine
