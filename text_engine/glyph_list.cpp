#include "text_engine/glyph_list.hpp"

#include <algorithm>
#include <bit>

namespace text_engine {

GlyphList::GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises) {
    if (glyphs.empty()) return;
    if (std::all_of(rises.begin(), rises.end(), [](float r) { return r == 0.0f; })) rises.clear();
    rises.shrink_to_fit();
    Held held;
    held.rises = std::move(rises);
    if (pack(glyphs, held)) {
        held_ = std::make_shared<const Held>(std::move(held));
        return;
    }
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

// Keeps the glyphs in the smallest form where every one of them reads back the same bit for bit.
bool GlyphList::pack(const std::vector<PlacedGlyph>& glyphs, Held& held) {
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        if (g.glyph >= 0xFFFF && g.glyph != kNoGlyph) return false;
        if (i % kAnchorStep == 0) continue;
        const PlacedGlyph& before = glyphs[i - 1];
        const std::int64_t step = std::int64_t{g.cluster} - std::int64_t{before.cluster};
        if (step < -128 || step > 127 || !same(before.x + before.advance, g.x)) return false;
    }
    std::vector<std::uint32_t> advances;
    std::vector<std::uint32_t> entries;
    entries.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(g.advance);
        auto found = std::find(advances.begin(), advances.end(), bits);
        if (found == advances.end()) {
            if (advances.size() == 256) return false;
            advances.push_back(bits);
            found = advances.end() - 1;
        }
        const std::int64_t step = i == 0 ? 0 : std::int64_t{g.cluster} - std::int64_t{glyphs[i - 1].cluster};
        const std::uint32_t glyph = g.glyph == kNoGlyph ? 0xFFFF : g.glyph;
        entries.push_back(glyph | std::uint32_t{static_cast<std::uint8_t>(step)} << 16 |
                          static_cast<std::uint32_t>(found - advances.begin()) << 24);
    }
    const std::size_t anchors = (glyphs.size() + kAnchorStep - 1) / kAnchorStep;
    std::vector<std::uint32_t>& words = held.words;
    words.reserve(advances.size() + 2 * anchors + entries.size());
    words.assign(advances.begin(), advances.end());
    held.anchors_at = static_cast<std::uint32_t>(words.size());
    for (std::size_t i = 0; i < glyphs.size(); i += kAnchorStep) {
        words.push_back(glyphs[i].cluster);
        words.push_back(std::bit_cast<std::uint32_t>(glyphs[i].x));
    }
    held.packed_at = static_cast<std::uint32_t>(words.size());
    words.insert(words.end(), entries.begin(), entries.end());
    words.shrink_to_fit();
    held.packed_size = static_cast<std::uint32_t>(glyphs.size());
    return true;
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
           held_->wide.capacity() * sizeof(PlacedGlyph) + held_->rises.capacity() * sizeof(float) +
           held_->words.capacity() * sizeof(std::uint32_t);
}

}  // namespace text_engine
