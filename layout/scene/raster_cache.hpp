#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "geometry/rect.hpp"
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

// A glyph's outline in font units (y up), its curves all cubic as the rasteriser takes them, with the
// box of its points for culling; no box when the glyph has no outline.
struct GlyphOutline {
    geometry::Path path;
    std::optional<geometry::Rect> bounds;
};
using SharedOutline = std::shared_ptr<const GlyphOutline>;

// A glyph's outline as read from its face, in the form the cache keeps.
GlyphOutline make_glyph_outline(geometry::Path font_units);

// Coverage of one glyph at one size, turn and sub-pixel phase (A8 rows of `stride` bytes), placed at
// (x, y) from the whole pixel of the glyph's origin.
struct GlyphMask {
    std::vector<std::uint8_t> coverage;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
using SharedGlyphMask = std::shared_ptr<const GlyphMask>;

struct BitmapGlyph {
    SharedImage image;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // font units, y up
};
using ColorGlyphEntry = std::variant<BitmapGlyph, std::vector<text_engine::ColorLayer>>;
using SharedColorGlyph = std::shared_ptr<const ColorGlyphEntry>;

class RenderGlyphs;

// The decoded pictures, glyph outlines, glyph coverage masks and colour glyphs shared by the renders of
// one editor. Each collection has its own lock, held only for a lookup or an insert.
//
// Glyphs are keyed by the face they come from: its font data, face index and variation coordinates.
// Composition makes a fresh handle for every run set at a variation, so keying by handle would miss on
// every edit and keep every such handle alive; one handle per face is kept instead.
class RasterCache {
  public:
    static constexpr std::size_t kMostOutlines = 200000;
    static constexpr std::size_t kMostColorGlyphs = 20000;
    static constexpr std::uint64_t kDefaultPictureBudget = std::uint64_t{512} << 20;
    static constexpr std::uint64_t kMostMaskBytes = std::uint64_t{64} << 20;

    // Threads that keep their glyphs from render to render; past this a render keeps them for itself.
    static constexpr std::size_t kMostGlyphThreads = 256;
    // Outlines and masks a thread keeps before it lets them go and looks them up afresh.
    static constexpr std::size_t kMostThreadGlyphs = 8192;

    explicit RasterCache(std::uint64_t picture_budget = kDefaultPictureBudget);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    struct ThreadGlyphs;
    // The calling thread's glyphs for one render. A repair draws a few boxes of a few tiles at every key,
    // and each render looking its glyphs up afresh would take them from the shared collections, under
    // their locks, hundreds of times a box; the thread keeps them instead, until the cache empties a
    // collection (then they would hold what it let go of) or they pass a bound.
    class GlyphsLease {
      public:
        explicit GlyphsLease(ThreadGlyphs* kept);
        GlyphsLease(GlyphsLease&&) = delete;
        ~GlyphsLease();
        RenderGlyphs& glyphs() { return *glyphs_; }

      private:
        ThreadGlyphs* kept_;
        std::unique_ptr<RenderGlyphs> own_;
        RenderGlyphs* glyphs_;
    };
    GlyphsLease lease_glyphs();

    // Found: the image, or null for a picture remembered as unusable. Not found: none.
    std::optional<SharedImage> find_picture(std::uint64_t id, std::uint64_t length);
    // Pictures beyond the memory budget are evicted oldest first; the newest always stays.
    void store_picture(std::uint64_t id, std::uint64_t length, SharedImage image);

    // The key of the handle's face for the glyph collections; the first handle of each face is kept.
    std::uint64_t font_key(const text_engine::FontHandle& font);

    std::optional<SharedOutline> find_outline(std::uint64_t font, std::uint32_t glyph);
    void store_outline(std::uint64_t font, std::uint32_t glyph, SharedOutline outline);

    std::optional<SharedColorGlyph> find_color_glyph(std::uint64_t font, std::uint32_t glyph,
                                                     std::uint16_t bucket);
    void store_color_glyph(std::uint64_t font, std::uint32_t glyph, std::uint16_t bucket,
                           SharedColorGlyph entry);

    // Masks by glyph, the glyph matrix's linear part and the phase; emptied wholesale past a budget.
    std::optional<SharedGlyphMask> find_mask(std::uint64_t font, std::uint32_t glyph,
                                             const geometry::Affine& linear, std::uint8_t phase);
    void store_mask(std::uint64_t font, std::uint32_t glyph, const geometry::Affine& linear,
                    std::uint8_t phase, SharedGlyphMask mask);

    std::size_t picture_count();
    std::uint64_t picture_bytes();
    std::size_t outline_count();
    std::size_t font_count();

  private:
    struct PictureKey {
        std::uint64_t id;
        std::uint64_t length;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    struct GlyphKey {
        std::uint64_t font;
        std::uint32_t glyph;
        std::uint16_t bucket;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct MaskKey {
        std::uint64_t font;
        std::uint32_t glyph;
        std::uint8_t phase;
        double a, b, c, d;
        friend bool operator==(const MaskKey&, const MaskKey&) = default;
    };
    struct FaceKey {
        const void* data;
        std::uint32_t index;
        std::vector<int> coords;
        friend bool operator==(const FaceKey&, const FaceKey&) = default;
    };
    struct SeededHash {
        std::uint64_t seed = 0;
        std::size_t operator()(const PictureKey& k) const;
        std::size_t operator()(const GlyphKey& k) const;
        std::size_t operator()(const FaceKey& k) const;
        std::size_t operator()(const MaskKey& k) const;
    };

    std::mutex pictures_lock_;
    std::unordered_map<PictureKey, SharedImage, SeededHash> pictures_;
    std::deque<PictureKey> picture_order_;
    std::uint64_t picture_bytes_ = 0;
    std::uint64_t picture_budget_;

    std::mutex outlines_lock_;
    std::unordered_map<GlyphKey, SharedOutline, SeededHash> outlines_;

    std::mutex masks_lock_;
    std::unordered_map<MaskKey, SharedGlyphMask, SeededHash> masks_;
    std::uint64_t mask_bytes_ = 0;

    std::mutex color_lock_;
    std::unordered_map<GlyphKey, SharedColorGlyph, SeededHash> color_glyphs_;

    std::mutex threads_lock_;
    std::vector<std::unique_ptr<ThreadGlyphs>> threads_;
    std::atomic<std::uint64_t> emptied_{0};  // times the outlines or masks were let go of wholesale

    std::mutex fonts_lock_;
    std::unordered_map<FaceKey, std::uint64_t, SeededHash> font_keys_;
    std::vector<text_engine::FontHandle> fonts_;
};

}  // namespace layout::scene
