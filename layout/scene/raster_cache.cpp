#include "layout/scene/raster_cache.hpp"

#include <random>

namespace layout::scene {

namespace {

std::uint64_t process_seed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

std::uint64_t image_bytes(const SharedImage& image) {
    return image ? image->pixels.size() * sizeof(std::uint32_t) : 0;
}

}  // namespace

RasterCache::RasterCache(std::uint64_t picture_budget)
    : pictures_(16, SeededHash{process_seed()}),
      picture_budget_(picture_budget),
      outlines_(1024, SeededHash{process_seed()}),
      color_glyphs_(64, SeededHash{process_seed()}) {}

std::size_t RasterCache::SeededHash::operator()(const PictureKey& k) const {
    return static_cast<std::size_t>(mix(mix(seed, k.id), k.length));
}

std::size_t RasterCache::SeededHash::operator()(const GlyphKey& k) const {
    return static_cast<std::size_t>(
        mix(mix(mix(seed, reinterpret_cast<std::uintptr_t>(k.font)), k.glyph), k.bucket));
}

std::optional<SharedImage> RasterCache::find_picture(std::uint64_t id, std::uint64_t length) {
    const std::lock_guard guard(pictures_lock_);
    auto found = pictures_.find(PictureKey{id, length});
    if (found == pictures_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_picture(std::uint64_t id, std::uint64_t length, SharedImage image) {
    const std::lock_guard guard(pictures_lock_);
    const PictureKey key{id, length};
    if (auto found = pictures_.find(key); found != pictures_.end()) {
        picture_bytes_ -= image_bytes(found->second);
        found->second = std::move(image);
        picture_bytes_ += image_bytes(found->second);
    } else {
        picture_bytes_ += image_bytes(image);
        pictures_.emplace(key, std::move(image));
        picture_order_.push_back(key);
    }
    while (picture_bytes_ > picture_budget_ && picture_order_.size() > 1) {
        const PictureKey oldest = picture_order_.front();
        picture_order_.pop_front();
        if (auto found = pictures_.find(oldest); found != pictures_.end()) {
            picture_bytes_ -= image_bytes(found->second);
            pictures_.erase(found);
        }
    }
}

void RasterCache::keep_font(const text_engine::FontHandle& font) {
    const std::lock_guard guard(fonts_lock_);
    if (font_ids_.insert(font.get()).second) fonts_.push_back(font);
}

std::optional<SharedOutline> RasterCache::find_outline(const text_engine::FontHandle& font,
                                                       std::uint32_t glyph) {
    const std::lock_guard guard(outlines_lock_);
    auto found = outlines_.find(GlyphKey{font.get(), glyph, 0});
    if (found == outlines_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_outline(const text_engine::FontHandle& font, std::uint32_t glyph,
                                SharedOutline outline) {
    keep_font(font);
    const std::lock_guard guard(outlines_lock_);
    if (outlines_.size() > kMostOutlines) outlines_.clear();
    outlines_.insert_or_assign(GlyphKey{font.get(), glyph, 0}, std::move(outline));
}

std::optional<SharedColorGlyph> RasterCache::find_color_glyph(const text_engine::FontHandle& font,
                                                              std::uint32_t glyph, std::uint16_t bucket) {
    const std::lock_guard guard(color_lock_);
    auto found = color_glyphs_.find(GlyphKey{font.get(), glyph, bucket});
    if (found == color_glyphs_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_color_glyph(const text_engine::FontHandle& font, std::uint32_t glyph,
                                    std::uint16_t bucket, SharedColorGlyph entry) {
    keep_font(font);
    const std::lock_guard guard(color_lock_);
    if (color_glyphs_.size() > kMostColorGlyphs) color_glyphs_.clear();
    color_glyphs_.insert_or_assign(GlyphKey{font.get(), glyph, bucket}, std::move(entry));
}

std::size_t RasterCache::picture_count() {
    const std::lock_guard guard(pictures_lock_);
    return pictures_.size();
}

std::uint64_t RasterCache::picture_bytes() {
    const std::lock_guard guard(pictures_lock_);
    return picture_bytes_;
}

std::size_t RasterCache::outline_count() {
    const std::lock_guard guard(outlines_lock_);
    return outlines_.size();
}

}  // namespace layout::scene
