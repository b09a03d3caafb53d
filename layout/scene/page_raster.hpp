#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/cow_vector.hpp"
#include "color_management/color_convert.hpp"
#include "layout/scene/page_placements.hpp"
#include "layout/scene/page_scene_cell.hpp"
#include "layout/scene/raster_cache.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

struct PlacedPage {
    PagePlacement placement;
    SharedPageScene scene;
    // Without `scene`: drawn when a tile first shows the page.
    SharedPageSceneCell cell = nullptr;
};

// Red, green, blue, alpha, premultiplied; rows top to bottom without gaps.
struct Pixmap {
    std::vector<std::uint8_t> pixels;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// Straight RGBA8 with alpha 255.
struct PageImage {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The rasteriser's surfaces stop at this many pixels a side; larger outputs are drawn in bands.
inline constexpr std::uint32_t kMostSurfaceSide = 32767;
inline constexpr std::uint32_t kMostPageImageSide = 4096;

// Draws the pages in order (each on white paper) under `transform` (document points to pixels).
Pixmap render_pages_rgba(const std::vector<PlacedPage>& pages,
                         std::optional<color_management::Rgb8> background, bool clip_to_page,
                         RasterCache& cache, const Affine& transform, std::uint16_t width,
                         std::uint16_t height);

// The same into the rasteriser's own words (premultiplied, alpha highest), `stride` pixels a row.
void render_pages_native(const std::vector<PlacedPage>& pages,
                         std::optional<color_management::Rgb8> background, bool clip_to_page,
                         RasterCache& cache, const Affine& transform, std::uint32_t width,
                         std::uint32_t height, std::uint32_t* pixels, std::uint32_t stride);

// An opaque picture of the page whose longer side is `size` pixels (at most 4096; larger pages are
// scaled down to it, not cropped).
PageImage render_page_image(const PageScene& scene, RasterCache& cache, std::uint32_t size);

// Premultiplied RGBA made straight and opaque; fully transparent pixels become white.
void unpremultiply_opaque(std::vector<std::uint8_t>& pixels);

// The page image as a PNG file; none when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> page_thumbnail_png(const PageScene& scene, RasterCache& cache,
                                                            std::uint32_t size = 256);

// A request for one square canvas tile.
struct TileRequest {
    Affine transform;  // document points to tile pixels
    std::uint32_t size = 512;
};

// Blue, green, red, alpha (always 255) bytes, a word to each pixel as cairo keeps them, size × size.
struct TilePixels {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Drawn from an earlier rendering: the rows, [first, second), and the columns in which it differs from
    // it; outside that box it is that rendering.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> redrawn_rows;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> redrawn_columns;
    // Drawn from an earlier rendering and the same as it all over: `pixels` is the buffer the repair was
    // given, not to be shown.
    bool same_as_base = false;
};

// The picture render_page_image gives, on white so that every pixel is opaque, in the rasteriser's own
// words (as the window's pictures are): one buffer, and the scene shared, not copied.
TilePixels render_page_words(const SharedPageScene& scene, RasterCache& cache, std::uint32_t size);

// The pages a canvas shows, in shared chunks: a snapshot made from the last one holds the very chunks
// whose pages it did not change, so a step copies, compares and lets go of only the others.
using PlacedPages = base::CowVector<PlacedPage>;

// What one chunk of placed pages covers, in document points, so that a tile looks only at the chunks
// that may reach it and the canvas's plane needs no pass over every page.
struct PagesBounds {
    const PlacedPage* chunk = nullptr;  // the chunk's first page: bounds of another chunk are not used
    Rect placed;                        // every placement
    Rect reach;                         // where its pages may draw, clipped to the page or not
    bool draws = false;                 // some page of it has a scene
};

// What the canvas shows: the placed pages over the pasteboard.
struct TileSource {
    PlacedPages pages;
    // One for each chunk of `pages`, made by bounds_of_pages; a chunk without its own is looked at page
    // by page.
    std::vector<PagesBounds> bounds;
    color_management::Rgb8 pasteboard{0xE8, 0xE8, 0xEA};
    bool preview = false;
    std::shared_ptr<RasterCache> cache;
    // The placements and page cells the pages were made from, when made from a layout: the next
    // snapshot passes over the chunks of both that are the very same. Such pages point at these cells
    // without holding them.
    PagePlacements placements;
    base::CowVector<SharedPageSceneCell> cells;
};

// The bounds of each chunk of `pages`, those of chunks `last` holds too taken from it.
std::vector<PagesBounds> bounds_of_pages(const PlacedPages& pages, const TileSource* last = nullptr);

// The box every placement of the source covers, from its bounds; none without pages.
std::optional<Rect> placed_box(const TileSource& source);

// None when cancelled before it starts or when the size does not fit 16 bits.
std::optional<TilePixels> render_canvas_tile(const TileSource& source, const TileRequest& request,
                                             const std::function<bool()>& is_cancelled);

}  // namespace layout::scene
