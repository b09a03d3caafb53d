#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "geometry/path.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_handle.hpp"

namespace layout::scene {

// Premultiplied pixels in the rasteriser's own layout (32-bit words, alpha highest), ready to paint.
struct RasterImage {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

using SharedImage = std::shared_ptr<const RasterImage>;
using SharedOutline = std::shared_ptr<const geometry::Path>;

struct BitmapGlyph {
    SharedImage image;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // font units, y up
};
using ColorGlyphEntry = std::variant<BitmapGlyph, std::vector<text_engine::ColorLayer>>;
using SharedColorGlyph = std::shared_ptr<const ColorGlyphEntry>;

// The decoded pictures, glyph outlines and colour glyphs shared by the renders of one editor. Each
// collection has its own lock, held only for a lookup or an insert.
class RasterCache {
  public:
    static constexpr std::size_t kMostOutlines = 200000;
    static constexpr std::size_t kMostColorGlyphs = 20000;
    static constexpr std::uint64_t kDefaultPictureBudget = std::uint64_t{512} << 20;

    explicit RasterCache(std::uint64_t picture_budget = kDefaultPictureBudget);

    // Found: the image, or null for a picture remembered as unusable. Not found: none.
    std::optional<SharedImage> find_picture(std::uint64_t id, std::uint64_t length);
    // Pictures beyond the memory budget are evicted oldest first; the newest always stays.
    void store_picture(std::uint64_t id, std::uint64_t length, SharedImage image);

    std::optional<SharedOutline> find_outline(const text_engine::FontHandle& font, std::uint32_t glyph);
    void store_outline(const text_engine::FontHandle& font, std::uint32_t glyph, SharedOutline outline);

    std::optional<SharedColorGlyph> find_color_glyph(const text_engine::FontHandle& font, std::uint32_t glyph,
                                                     std::uint16_t bucket);
    void store_color_glyph(const text_engine::FontHandle& font, std::uint32_t glyph, std::uint16_t bucket,
                           SharedColorGlyph entry);

    std::size_t picture_count();
    std::uint64_t picture_bytes();
    std::size_t outline_count();

  private:
    struct PictureKey {
        std::uint64_t id;
        std::uint64_t length;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    struct GlyphKey {
        const void* font;
        std::uint32_t glyph;
        std::uint16_t bucket;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct SeededHash {
        std::uint64_t seed = 0;
        std::size_t operator()(const PictureKey& k) const;
        std::size_t operator()(const GlyphKey& k) const;
    };

    void keep_font(const text_engine::FontHandle& font);

    std::mutex pictures_lock_;
    std::unordered_map<PictureKey, SharedImage, SeededHash> pictures_;
    std::deque<PictureKey> picture_order_;
    std::uint64_t picture_bytes_ = 0;
    std::uint64_t picture_budget_;

    std::mutex outlines_lock_;
    std::unordered_map<GlyphKey, SharedOutline, SeededHash> outlines_;

    std::mutex color_lock_;
    std::unordered_map<GlyphKey, SharedColorGlyph, SeededHash> color_glyphs_;

    std::mutex fonts_lock_;
    std::unordered_set<const void*> font_ids_;
    std::vector<text_engine::FontHandle> fonts_;
};

}  // namespace layout::scene
