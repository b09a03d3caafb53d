#include "text_engine/glyph_list.hpp"

#include <algorithm>
#include <bit>
#include <memory>

namespace text_engine {

GlyphList::GlyphList(std::vector<PlacedGlyph> glyphs, std::vector<float> rises) {
    if (glyphs.empty()) return;
    if (std::all_of(rises.begin(), rises.end(), [](float r) { return r == 0.0f; })) rises.clear();
    if (pack(glyphs, rises, held_)) return;
    const auto lowest = std::min_element(glyphs.begin(), glyphs.end(),
                                         [](const auto& a, const auto& b) { return a.cluster < b.cluster; });
    const std::uint32_t first_cluster = lowest->cluster;
    const bool fits = std::all_of(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& g) {
        return g.cluster - first_cluster <= 0xFFFF && (g.glyph < 0xFFFF || g.glyph == kNoGlyph);
    });
    if (fits) {
        held_ = make(Form::Narrow, glyphs.size(), glyphs.size() * sizeof(Narrow) / 4, rises);
        held_->first_cluster = first_cluster;
        auto* out = reinterpret_cast<Narrow*>(held_->data());
        for (const PlacedGlyph& g : glyphs)
            std::construct_at(
                out++,
                Narrow{static_cast<std::uint16_t>(g.cluster - first_cluster),
                       static_cast<std::uint16_t>(g.glyph == kNoGlyph ? 0xFFFF : g.glyph), g.x, g.advance});
    } else {
        held_ = make(Form::Wide, glyphs.size(), glyphs.size() * sizeof(PlacedGlyph) / 4, rises);
        std::uninitialized_copy(glyphs.begin(), glyphs.end(), reinterpret_cast<PlacedGlyph*>(held_->data()));
    }
}

GlyphList::Held* GlyphList::make(Form form, std::size_t size, std::size_t data_words,
                                 const std::vector<float>& rises) {
    const std::size_t bytes = sizeof(Held) + 4 * (data_words + rises.size());
    Held* held = ::new (::operator new(bytes)) Held;
    held->size = static_cast<std::uint32_t>(size);
    held->data_words = static_cast<std::uint32_t>(data_words);
    held->form = form;
    held->has_rises = !rises.empty();
    std::uninitialized_copy(rises.begin(), rises.end(),
                            reinterpret_cast<float*>(held->data() + 4 * data_words));
    return held;
}

void GlyphList::release() noexcept {
    if (!held_ || held_->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const std::size_t bytes = held_->bytes();
    held_->~Held();
    ::operator delete(static_cast<void*>(held_), bytes);
    held_ = nullptr;
}

// Keeps the glyphs in the smallest form where every one of them reads back the same bit for bit.
bool GlyphList::pack(const std::vector<PlacedGlyph>& glyphs, const std::vector<float>& rises, Held*& held) {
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
    held = make(Form::Packed, glyphs.size(), advances.size() + 2 * anchors + entries.size(), rises);
    auto* words = reinterpret_cast<std::uint32_t*>(held->data());
    words = std::uninitialized_copy(advances.begin(), advances.end(), words);
    held->anchors_at = static_cast<std::uint32_t>(advances.size());
    for (std::size_t i = 0; i < glyphs.size(); i += kAnchorStep) {
        std::construct_at(words++, glyphs[i].cluster);
        std::construct_at(words++, std::bit_cast<std::uint32_t>(glyphs[i].x));
    }
    held->packed_at = static_cast<std::uint32_t>(advances.size() + 2 * anchors);
    std::uninitialized_copy(entries.begin(), entries.end(), words);
    return true;
}

std::vector<PlacedGlyph> GlyphList::all() const {
    return std::vector<PlacedGlyph>(begin(), end());
}

std::vector<float> GlyphList::all_rises() const {
    if (!held_ || !held_->has_rises) return {};
    return std::vector<float>(held_->rises(), held_->rises() + held_->size);
}

void GlyphList::shift(float dx) {
    if (!held_ || dx == 0.0f) return;
    std::vector<PlacedGlyph> moved = all();
    for (PlacedGlyph& g : moved) g.x += dx;
    *this = GlyphList(std::move(moved), all_rises());
}

std::size_t GlyphList::bytes() const {
    return held_ ? held_->bytes() : 0;
}

}  // namespace text_engine
