#include "text_engine/glyph_list.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>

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

namespace {

// What packing a list works in, kept on the thread from list to list. A list's distinct advances stand in
// its table in the order first seen; their places are found by their bits in one step, not by a walk along
// the table, and a stamp tells this list's slots from those of the lists before it.
struct PackScratch {
    static constexpr std::size_t kMostAdvances = 256;
    static constexpr std::size_t kSlots = 2 * kMostAdvances;

    std::vector<std::uint32_t> advances;
    std::vector<std::uint32_t> entries;
    std::array<std::uint32_t, kSlots> bits{};
    std::array<std::uint32_t, kSlots> stamp{};
    std::array<std::uint8_t, kSlots> place{};
    std::uint32_t current = 0;

    void begin_list() {
        advances.clear();
        entries.clear();
        if (++current == 0) {
            stamp.fill(0);
            current = 1;
        }
    }

    // The advance's place in the table, added when new; none when the table is full.
    std::optional<std::uint32_t> place_of(std::uint32_t advance) {
        std::size_t slot = (advance * 0x9E3779B1u) >> 23;
        while (stamp[slot] == current && bits[slot] != advance) slot = (slot + 1) % kSlots;
        if (stamp[slot] == current) return place[slot];
        if (advances.size() == kMostAdvances) return std::nullopt;
        stamp[slot] = current;
        bits[slot] = advance;
        place[slot] = static_cast<std::uint8_t>(advances.size());
        advances.push_back(advance);
        return place[slot];
    }
};

}  // namespace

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
    thread_local PackScratch scratch;
    scratch.begin_list();
    std::vector<std::uint32_t>& advances = scratch.advances;
    std::vector<std::uint32_t>& entries = scratch.entries;
    entries.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        const std::optional<std::uint32_t> place = scratch.place_of(std::bit_cast<std::uint32_t>(g.advance));
        if (!place) return false;
        const std::int64_t step = i == 0 ? 0 : std::int64_t{g.cluster} - std::int64_t{glyphs[i - 1].cluster};
        const std::uint32_t glyph = g.glyph == kNoGlyph ? 0xFFFF : g.glyph;
        entries.push_back(glyph | std::uint32_t{static_cast<std::uint8_t>(step)} << 16 | *place << 24);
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
