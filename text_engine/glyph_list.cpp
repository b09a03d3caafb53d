#include "text_engine/glyph_list.hpp"

#include <algorithm>

namespace text_engine {

GlyphList::GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises) {
    if (glyphs.empty()) return;
    if (std::all_of(rises.begin(), rises.end(), [](float r) { return r == 0.0f; })) rises.clear();
    glyphs.shrink_to_fit();
    rises.shrink_to_fit();
    held_ = std::make_shared<const Held>(Held{std::move(glyphs), std::move(rises)});
}

void GlyphList::shift(float dx) {
    if (!held_ || dx == 0.0f) return;
    std::vector<PlacedGlyph> moved = held_->glyphs;
    for (PlacedGlyph& g : moved) g.x += dx;
    *this = GlyphList(std::move(moved), held_->rises);
}

std::size_t GlyphList::bytes() const {
    if (!held_) return 0;
    return sizeof(Held) + held_->glyphs.capacity() * sizeof(PlacedGlyph) +
           held_->rises.capacity() * sizeof(float);
}

}  // namespace text_engine
