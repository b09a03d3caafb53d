#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "gui/color.hpp"
#include "gui/geometry.hpp"
#include "gui/style.hpp"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_options cairo_font_options_t;

namespace gui {

class DrawingFont;
struct PixelRect;
struct SceneItem;

struct Quad {
    Bounds bounds;
    std::optional<Background> background;
    Edges<float> border_widths;
    Rgba border_color;
    Corners<float> radii;
};

struct Shadow {
    Bounds bounds;  // the box that casts it
    Corners<float> radii;
    BoxShadow shadow;
};

struct Glyph {
    std::uint32_t id;
    float x;  // from the run's origin
    float y;
};

struct TextRun {
    std::shared_ptr<const DrawingFont> face;
    float size;
    Point origin;  // on the baseline
    Rgba color;
    // Usually shares the text layout that shaped them rather than copying them each frame.
    std::shared_ptr<const std::vector<Glyph>> glyphs;
};

struct Underline {
    Point origin;
    float width;
    float thickness;
    Rgba color;
};

// A rendered picture: cairo's native 32-bit premultiplied ARGB.
struct Image {
    // A picture made from another by drawing only some of its rows again, [top, bottom), and in them only
    // the columns [left, right): outside them the two are the same, which spares comparing them row by
    // row and drawing again more than changed.
    struct Redrawn {
        std::weak_ptr<const Image> from;
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = std::numeric_limits<int>::max();
    };
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::optional<Redrawn> redrawn = std::nullopt;
};

struct ImagePrimitive {
    Bounds bounds;
    std::shared_ptr<const Image> image;
    Corners<float> radii;
};

// An icon's alpha, painted in a colour.
struct MonochromePicture {
    Bounds bounds;
    std::shared_ptr<const Image> mask;
    Rgba color;
};

// A polyline through the points, stroked at a width (closed back to the first point or open), or
// the polygon they bound filled with the non-zero rule.
struct PathPrimitive {
    std::vector<Point> points;
    bool closed = false;
    std::optional<float> stroke_width;  // none: filled
    Rgba color;
};

struct PushClip {
    Bounds bounds;
    Corners<float> radii;
};
struct PopClip {};
struct PushOpacity {
    float opacity;
};
struct PopOpacity {};

using Primitive = std::variant<Quad, Shadow, TextRun, Underline, ImagePrimitive, MonochromePicture,
                               PathPrimitive, PushClip, PopClip, PushOpacity, PopOpacity>;

// One frame's drawing, in painting order.
struct Scene {
    std::vector<Primitive> primitives;
    void clear() { primitives.clear(); }
};

// The picture filter's working memory: a few rows.
struct ShrinkScratch {
    std::vector<std::uint16_t> rows;
};

struct ShrinkAxis;

// Coverage masks of rounded boxes and borders, kept between frames: most boxes of a UI repeat
// the same few sizes, and blending a mask is much cheaper than filling a curved path.
class GlyphMasks;

class MaskCache {
  public:
    MaskCache();
    MaskCache(const MaskCache&) = delete;
    MaskCache& operator=(const MaskCache&) = delete;
    ~MaskCache();
    struct Key {
        std::array<int, 12> values;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        cairo_surface_t* surface;
        // A rectangle inside which every pixel is `inner_value` (0 or 255), empty when none: blending
        // fills it or skips it rather than reading the mask.
        int inner_x1 = 0, inner_y1 = 0, inner_x2 = 0, inner_y2 = 0;
        std::uint8_t inner_value = 0;
    };
    const Entry* find(const Key& key);
    const Entry& insert(const Key& key, cairo_surface_t* mask);

    // A small opaque box with its border, composed once into premultiplied pixels: drawing it is
    // then one pass over its rows that copies the opaque middle of each and blends only the rest.
    struct TileKey {
        std::array<int, 14> values;
        friend bool operator==(const TileKey&, const TileKey&) = default;
    };
    struct Tile {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        // Per row, the longest run of fully opaque pixels, [first, second).
        std::vector<std::pair<int, int>> opaque;
        // A filtered copy's rows from here down, and those above `stale_above`, are not the picture's: out
        // of view when it was filtered.
        int stale_from = std::numeric_limits<int>::max();
        int stale_above = 0;
    };
    const Tile* find_tile(const TileKey& key);
    const Tile& insert_tile(const TileKey& key, Tile tile);

    // Pictures drawn smaller than they are (the canvas's tiles between two zoom levels), filtered
    // once at a size into a tile: while the view holds still, a frame copies them rather than
    // filter them again. Only those of pictures drawn since the last drop_unused_resampled() are kept, with
    // their copies a pixel larger or smaller: while the view scrolls, a tile's snapped size goes back and
    // forth.
    const Tile* find_resampled(const std::shared_ptr<const Image>& image, Bounds bounds);
    // False, with nothing kept, when the tiles would pass their budget.
    bool insert_resampled(const std::shared_ptr<const Image>& image, Bounds bounds, Tile tile);
    // Another live picture of `image`'s size last drawn at these bounds, with its filtered copy: the
    // canvas's tile there before an edit drew it again, which needs filtering anew only where they differ.
    struct Resampling {
        std::shared_ptr<const Image> image;
        const Tile* tile = nullptr;
    };
    std::optional<Resampling> resampled_before(const std::shared_ptr<const Image>& image, Bounds bounds);
    // The copy `before` found, taken out of the cache: the picture repaired from before's replaces it at
    // its place, and filters again in the copy's memory only where the two differ.
    Tile take_resampled(const Resampling& before);
    void drop_unused_resampled();
    // The buffer of a tile dropped, to fill again with about this many pixels, and the filter's working
    // memory: a tile's worth is large enough that the allocator maps it afresh each time.
    std::vector<std::uint32_t> spare_resampled_pixels(std::size_t pixels);
    // The dropped filtered copy, at these bounds, of the picture `before` was drawn again from: it differs
    // from `before`'s own only in the rows that drawing changed, so it need not be copied from it.
    std::optional<Tile> spare_resampled_from(const Image& before, Bounds bounds);
    ShrinkScratch& shrink_scratch() { return shrink_scratch_; }
    // The filter's taps along an axis (gui::shrink_axis()), kept for the geometries drawn lately: the
    // canvas's tiles repeat a few sizes and phases.
    std::shared_ptr<const ShrinkAxis> shrink_axis(int source, float drawn, float offset, int count,
                                                  bool across);
    // One for each thread that filters side by side, by its slot in the task arena: kept, so that
    // filtering a frame's tiles in bands makes no working memory afresh.
    std::span<ShrinkScratch> band_scratches(std::size_t slots) {
        if (band_scratches_.size() < slots) band_scratches_.resize(slots);
        return band_scratches_;
    }

    // Blurred box shadows: far dearer to make than to draw, larger and fewer than box masks, so
    // kept apart in a smaller cache.
    const Entry* find_shadow(const Key& key);
    const Entry& insert_shadow(const Key& key, cairo_surface_t* mask);

    GlyphMasks& glyphs() { return *glyphs_; }

  private:
    struct KeyHash {
        template <std::size_t N>
        std::size_t operator()(const std::array<int, N>& values) const {
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (const int v : values) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
        std::size_t operator()(const Key& key) const { return (*this)(key.values); }
        std::size_t operator()(const TileKey& key) const { return (*this)(key.values); }
    };
    std::unordered_map<Key, Entry, KeyHash> masks_;
    std::unordered_map<Key, Entry, KeyHash> shadows_;
    std::unordered_map<TileKey, Tile, KeyHash> tiles_;
    std::size_t tile_bytes_ = 0;
    struct Resampled {
        std::weak_ptr<const Image> image;
        Bounds bounds;  // where it was last drawn
        Tile tile;
        bool used = true;
    };
    std::vector<Resampled> resampled_;
    std::array<std::vector<Resampled>, 2> spares_;  // dropped, small and large, the latest last
    std::vector<Resampled>& spares_for(std::size_t pixels);
    ShrinkScratch shrink_scratch_;
    std::vector<ShrinkScratch> band_scratches_;
    struct KeptAxis {
        int source = 0;
        float drawn = 0, offset = 0;
        int count = 0;
        bool across = false;
        std::shared_ptr<const ShrinkAxis> axis;
        std::uint64_t used = 0;
    };
    std::vector<KeptAxis> axes_;
    std::uint64_t axis_uses_ = 0;
    std::unique_ptr<GlyphMasks> glyphs_;
};

// Draws a scene with cairo into a 32-bit image surface of the frame's size.
void rasterize(const Scene& scene, cairo_surface_t* target, Rgba clear_color, MaskCache* masks = nullptr);

// Draws the scene again only within these rectangles, leaving the rest of the frame as it was; the
// pixels inside are those rasterize() gives. `items` are the scene's own (scene_items()), which
// lets a pass skip whatever lies outside its rectangle.
void rasterize_region(const Scene& scene, const std::vector<SceneItem>& items,
                      const std::vector<PixelRect>& rects, cairo_surface_t* target, Rgba clear_color,
                      MaskCache* masks = nullptr);

// The font options every frame is drawn with (the caller destroys them).
cairo_font_options_t* create_frame_font_options();

}  // namespace gui
