#include "layout/scene/render_glyphs.hpp"

#include <cmath>

namespace layout::scene {

namespace {

constexpr int kFontBits = 20, kGlyphBits = 24, kPhaseBits = 4, kLinearBits = 16;
static_assert(kFontBits + kGlyphBits + kPhaseBits + kLinearBits == 64);

bool fits(std::uint64_t v, int bits) {
    return v < (std::uint64_t{1} << bits);
}

}  // namespace

std::optional<std::uint64_t> RenderGlyphs::key(std::uint64_t font, std::uint32_t glyph, std::uint8_t phase,
                                               const geometry::Affine* linear) {
    std::size_t index = 0;
    if (linear) {
        const std::array<double, 4> l{linear->a, linear->b, linear->c, linear->d};
        // A NaN equals nothing, not even itself: it would be met anew every time.
        for (const double v : l)
            if (std::isnan(v)) return std::nullopt;
        if (last_linear_ < linears_.size() && linears_[last_linear_] == l) {
            index = last_linear_;
        } else {
            index = 0;
            while (index < linears_.size() && linears_[index] != l) ++index;
            if (index == linears_.size()) {
                if (!fits(index, kLinearBits)) return std::nullopt;
                linears_.push_back(l);
            }
            last_linear_ = index;
        }
    }
    if (!fits(font, kFontBits) || !fits(glyph, kGlyphBits) || !fits(phase, kPhaseBits)) return std::nullopt;
    return font << (kGlyphBits + kPhaseBits + kLinearBits) |
           std::uint64_t{glyph} << (kPhaseBits + kLinearBits) | std::uint64_t{phase} << kLinearBits | index;
}

const GlyphOutline* RenderGlyphs::outline(RasterCache& cache, std::uint64_t font, std::uint32_t glyph) {
    const std::optional<std::uint64_t> k = key(font, glyph, 0, nullptr);
    if (k)
        if (const auto kept = outlines_.find(*k); kept != outlines_.end()) return kept->second.get();
    std::optional<SharedOutline> found = cache.find_outline(font, glyph);
    if (!found || !*found) return nullptr;
    if (!k) return static_cast<const GlyphOutline*>(held_.emplace_back(std::move(*found)).get());
    return outlines_.emplace(*k, std::move(*found)).first->second.get();
}

void RenderGlyphs::keep_outline(std::uint64_t font, std::uint32_t glyph, SharedOutline outline) {
    if (const auto k = key(font, glyph, 0, nullptr)) outlines_.insert_or_assign(*k, std::move(outline));
}

const GlyphMask* RenderGlyphs::mask(RasterCache& cache, std::uint64_t font, std::uint32_t glyph,
                                    const geometry::Affine& linear, std::uint8_t phase, bool& found) {
    const std::optional<std::uint64_t> k = key(font, glyph, phase, &linear);
    found = true;
    if (k)
        if (const auto kept = masks_.find(*k); kept != masks_.end()) return kept->second.get();
    std::optional<SharedGlyphMask> shared = cache.find_mask(font, glyph, linear, phase);
    found = shared.has_value();
    if (!found) return nullptr;
    if (!k) return static_cast<const GlyphMask*>(held_.emplace_back(std::move(*shared)).get());
    return masks_.emplace(*k, std::move(*shared)).first->second.get();
}

void RenderGlyphs::keep_mask(std::uint64_t font, std::uint32_t glyph, const geometry::Affine& linear,
                             std::uint8_t phase, SharedGlyphMask mask) {
    if (const auto k = key(font, glyph, phase, &linear)) masks_.insert_or_assign(*k, std::move(mask));
}

void RenderGlyphs::clear() {
    outlines_.clear();
    masks_.clear();
    linears_.clear();
    last_linear_ = 0;
    held_.clear();
}

}  // namespace layout::scene
