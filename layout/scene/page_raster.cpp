#include "layout/scene/page_raster.hpp"

#include <cairo.h>
#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "image_import/png_encode.hpp"
#include "layout/scene/glyph_masks.hpp"
#include "layout/scene/page_reach.hpp"
#include "layout/scene/scene_rasterizer.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace layout::scene {

namespace {

// The alpha byte of a pixel's word, as cairo keeps it on a little-endian machine.
constexpr std::uint32_t kOpaque = 0xFF000000u;

bool meets(const Rect& box, const Rect& bounds) {
    return box.x1 >= bounds.x0 && box.y1 >= bounds.y0 && box.x0 <= bounds.x1 && box.y0 <= bounds.y1;
}

const PageScene* outline_of(const PlacedPage& page) {
    if (page.scene) return page.scene.get();
    return page.cell ? &page.cell->outline() : nullptr;
}

bool page_meets(const PlacedPage& page, bool clip_to_page, const Affine& transform, const Rect& box) {
    if (!outline_of(page)) return false;
    const Affine t = transform * Affine::translate(page.placement.x, page.placement.y);
    return meets(t.apply(page_reach(page, clip_to_page)), box);
}

// The pages that may draw into `box` (output pixels) under `transform`, in order: a page is skipped
// where its extent misses the box.
std::vector<const PlacedPage*> pages_meeting(const std::vector<PlacedPage>& pages, bool clip_to_page,
                                             const Affine& transform, const Rect& box) {
    std::vector<const PlacedPage*> out;
    for (const PlacedPage& page : pages)
        if (page_meets(page, clip_to_page, transform, box)) out.push_back(&page);
    return out;
}

// The same for a canvas: a chunk whose bounds miss the box is passed over whole.
std::vector<const PlacedPage*> pages_meeting(const TileSource& source, const Affine& transform,
                                             const Rect& box) {
    std::vector<const PlacedPage*> out;
    const PlacedPages& pages = source.pages;
    const bool indexed = source.bounds.size() == pages.chunk_count();
    for (std::size_t c = 0; c < pages.chunk_count(); ++c) {
        const std::span<const PlacedPage> chunk = pages.chunk(c);
        if (indexed && source.bounds[c].chunk == chunk.data()) {
            const PagesBounds& bounds = source.bounds[c];
            if (!bounds.draws || !meets(transform.apply(bounds.reach), box)) continue;
        }
        for (const PlacedPage& page : chunk)
            if (page_meets(page, source.preview, transform, box)) out.push_back(&page);
    }
    return out;
}

// One band of the output, at most a surface's largest side each way, drawing those of `pages` it meets.
// With `area`, only those whole pixels are cleared and drawn again; the others keep what they hold.
void render_band(std::span<const PlacedPage* const> pages, std::optional<color_management::Rgb8> background,
                 bool clip_to_page, RasterCache& cache, const Affine& transform, std::uint32_t width,
                 std::uint32_t height, unsigned char* pixels, std::uint32_t stride,
                 const std::optional<Rect>& area = std::nullopt) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                            static_cast<int>(height), static_cast<int>(stride * 4));
    cairo_t* cr = cairo_create(surface);
    RasterTarget target{cr, cache, Rect{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)}};
    if (area) {
        cairo_rectangle(cr, area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        target.drawn_area = area->inflated(1.0);
    }
    if (background) {
        cairo_set_source_rgb(cr, background->r / 255.0, background->g / 255.0, background->b / 255.0);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
    }
    for (const PlacedPage* placed : pages) {
        const PlacedPage& page = *placed;
        if (!page.scene && !page.cell) continue;
        const Affine t = transform * Affine::translate(page.placement.x, page.placement.y);
        if (!meets(t.apply(page_reach(page, clip_to_page)), cull_box(target))) continue;
        const PageScene* drawn = page.scene ? page.scene.get() : page.cell->scene().get();
        if (!drawn) continue;
        const PageScene& scene = *drawn;
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.e, t.f);
        cairo_set_matrix(cr, &m);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, scene.width, scene.height);
        cairo_fill(cr);
        if (clip_to_page) {
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, 0, scene.width, scene.height);
            cairo_clip(cr);
        }
        for (const SceneNode& node : scene.nodes) render_scene_tree(target, node, t, 0);
        if (clip_to_page) cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

// Draws into zeroed memory of the rasteriser's words (`stride` pixels a row), band by band; `meeting`
// gives the pages that may draw into a band (its transform, its box).
template <typename Meeting>
void render_bands(const Meeting& meeting, std::optional<color_management::Rgb8> background, bool clip_to_page,
                  RasterCache& cache, const Affine& transform, std::uint32_t width, std::uint32_t height,
                  unsigned char* pixels, std::uint32_t stride) {
    for (std::uint32_t y = 0; y < height; y += kMostSurfaceSide) {
        for (std::uint32_t x = 0; x < width; x += kMostSurfaceSide) {
            const std::uint32_t w = std::min(kMostSurfaceSide, width - x);
            const std::uint32_t h = std::min(kMostSurfaceSide, height - y);
            const Affine band =
                Affine::translate(-static_cast<double>(x), -static_cast<double>(y)) * transform;
            const std::vector<const PlacedPage*> pages =
                meeting(band, Rect{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)});
            render_band(pages, background, clip_to_page, cache, band, w, h,
                        pixels + (std::size_t{y} * stride + x) * 4, stride);
        }
    }
}

void render_bands(const std::vector<PlacedPage>& pages, std::optional<color_management::Rgb8> background,
                  bool clip_to_page, RasterCache& cache, const Affine& transform, std::uint32_t width,
                  std::uint32_t height, unsigned char* pixels, std::uint32_t stride) {
    const auto meeting = [&](const Affine& band, const Rect& box) {
        return pages_meeting(pages, clip_to_page, band, box);
    };
    render_bands(meeting, background, clip_to_page, cache, transform, width, height, pixels, stride);
}

// The rasteriser's words are blue, green, red, alpha in memory on this little-endian machine.
static_assert(std::endian::native == std::endian::little);

}  // namespace

void render_pages_native(const std::vector<PlacedPage>& pages,
                         std::optional<color_management::Rgb8> background, bool clip_to_page,
                         RasterCache& cache, const Affine& transform, std::uint32_t width,
                         std::uint32_t height, std::uint32_t* pixels, std::uint32_t stride) {
    render_bands(pages, background, clip_to_page, cache, transform, width, height,
                 reinterpret_cast<unsigned char*>(pixels), stride);
}

Pixmap render_pages_rgba(const std::vector<PlacedPage>& pages,
                         std::optional<color_management::Rgb8> background, bool clip_to_page,
                         RasterCache& cache, const Affine& transform, std::uint16_t width,
                         std::uint16_t height) {
    Pixmap out;
    out.width = width;
    out.height = height;
    const std::size_t count = std::size_t{width} * height;
    out.pixels.assign(count * 4, 0);
    if (count == 0) return out;
    // Drawn in place, then blue and red swapped.
    render_bands(pages, background, clip_to_page, cache, transform, width, height, out.pixels.data(), width);
    std::uint8_t* p = out.pixels.data();
    for (std::size_t i = 0; i < count * 4; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        w = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
        std::memcpy(p + i, &w, 4);
    }
    return out;
}

namespace {

// The scale and the pixels of a picture of the page `size` pixels on its longer side.
struct PagePictureSize {
    double k = 1;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};

PagePictureSize page_picture_size(const PageScene& scene, std::uint32_t size) {
    const double longer = std::max(1.0, std::max(scene.width, scene.height));
    // Scaled to the capped size, so that a large request shrinks the page instead of cutting it off.
    const double k = std::min<double>(size, kMostPageImageSide) / longer;
    // A hair below each whole number counts as it: 160 / 842 × 842 must stay 160.
    const auto side = [k](double length) {
        const double v = std::ceil(k * length - 1e-9);
        return static_cast<std::uint32_t>(
            std::clamp(std::isfinite(v) ? v : 1.0, 1.0, double{kMostPageImageSide}));
    };
    return {k, side(scene.width), side(scene.height)};
}

}  // namespace

PageImage render_page_image(const PageScene& scene, RasterCache& cache, std::uint32_t size) {
    auto copy = std::make_shared<const PageScene>(scene);
    const auto [k, width, height] = page_picture_size(scene, size);
    const Pixmap pixmap = render_pages_rgba(
        {PlacedPage{PagePlacement{0, 0, scene.width, scene.height, scene.page_index, 0}, copy}}, std::nullopt,
        true, cache, Affine::scale(k, k), static_cast<std::uint16_t>(width),
        static_cast<std::uint16_t>(height));
    PageImage image;
    image.width = width;
    image.height = height;
    image.pixels = pixmap.pixels;
    unpremultiply_opaque(image.pixels);
    return image;
}

TilePixels render_page_words(const SharedPageScene& scene, RasterCache& cache, std::uint32_t size) {
    TilePixels out;
    if (!scene) return out;
    const auto [k, width, height] = page_picture_size(*scene, size);
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t{width} * height, 0);
    render_pages_native(
        {PlacedPage{PagePlacement{0, 0, scene->width, scene->height, scene->page_index, 0}, scene}},
        color_management::Rgb8{255, 255, 255}, true, cache, Affine::scale(k, k), width, height,
        out.pixels.data(), width);
    return out;
}

void unpremultiply_opaque(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::uint8_t* p = &pixels[i];
        const unsigned a = p[3];
        if (a == 0) {
            p[0] = p[1] = p[2] = p[3] = 255;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
        p[3] = 255;
    }
}

std::optional<std::vector<std::uint8_t>> page_thumbnail_png(const PageScene& scene, RasterCache& cache,
                                                            std::uint32_t size) {
    PageImage image = render_page_image(scene, cache, size);
    image_import::PicturePixels pixels;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t{image.width} * image.height * 3);
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        rgb.insert(rgb.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                   image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    pixels.samples = std::move(rgb);
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.colour_model = image_import::ColourModel::Rgb;
    auto png = image_import::convert_samples(pixels, {});
    if (!png) return std::nullopt;
    return std::move(*png);
}

namespace {

PagesBounds bounds_of_chunk(std::span<const PlacedPage> chunk) {
    PagesBounds bounds;
    bounds.chunk = chunk.data();
    bool placed = false;
    for (const PlacedPage& page : chunk) {
        const PagePlacement& p = page.placement;
        const Rect box{p.x, p.y, p.x + p.width, p.y + p.height};
        bounds.placed = placed ? bounds.placed.united(box) : box;
        placed = true;
        const PageScene* outline = outline_of(page);
        if (!outline) continue;
        // From the outline, drawn or not: the bounds hold whatever the pages' cells come to.
        const Rect reach =
            undrawn_reach(*outline, true).united(undrawn_reach(*outline, false)).translated({p.x, p.y});
        bounds.reach = bounds.draws ? bounds.reach.united(reach) : reach;
        bounds.draws = true;
    }
    return bounds;
}

}  // namespace

std::vector<PagesBounds> bounds_of_pages(const PlacedPages& pages, const TileSource* last) {
    std::vector<PagesBounds> out;
    out.reserve(pages.chunk_count());
    const bool reuse = last && last->bounds.size() == last->pages.chunk_count();
    const std::vector<std::size_t> same =
        reuse ? matching_chunks(pages, last->pages)
              : std::vector<std::size_t>(pages.chunk_count(), PlacedPages::npos);
    for (std::size_t c = 0; c < pages.chunk_count(); ++c) {
        const std::span<const PlacedPage> chunk = pages.chunk(c);
        if (same[c] != PlacedPages::npos && last->bounds[same[c]].chunk == chunk.data())
            out.push_back(last->bounds[same[c]]);
        else
            out.push_back(bounds_of_chunk(chunk));
    }
    return out;
}

std::optional<Rect> placed_box(const TileSource& source) {
    const PlacedPages& pages = source.pages;
    const bool indexed = source.bounds.size() == pages.chunk_count();
    std::optional<Rect> box;
    for (std::size_t c = 0; c < pages.chunk_count(); ++c) {
        const std::span<const PlacedPage> chunk = pages.chunk(c);
        const Rect placed = indexed && source.bounds[c].chunk == chunk.data() ? source.bounds[c].placed
                                                                              : bounds_of_chunk(chunk).placed;
        box = box ? box->united(placed) : placed;
    }
    return box;
}

std::optional<TilePixels> render_canvas_tile(const TileSource& source, const TileRequest& request,
                                             const std::function<bool()>& is_cancelled) {
    if (is_cancelled && is_cancelled()) return std::nullopt;
    if (request.size >= 65536) return std::nullopt;
    const std::uint32_t size = request.size;
    TilePixels tile;
    tile.width = tile.height = size;
    tile.pixels.assign(std::size_t{size} * size, 0);
    if (size == 0) return tile;
    std::optional<RasterCache> fallback;
    RasterCache& cache = source.cache ? *source.cache : fallback.emplace();
    const auto meeting = [&](const Affine& band, const Rect& box) {
        return pages_meeting(source, band, box);
    };
    render_bands(meeting, source.pasteboard, source.preview, cache, request.transform, size, size,
                 reinterpret_cast<unsigned char*>(tile.pixels.data()), size);
    // Over the opaque pasteboard every pixel is opaque already; this holds it whatever was drawn.
    for (std::uint32_t& pixel : tile.pixels) pixel |= kOpaque;
    return tile;
}

namespace {

// Whole pixels of the tile, so that each is drawn as a render of the whole tile draws it; none when the
// area misses the tile.
std::optional<Rect> whole_pixels(const Rect& area, double side) {
    const Rect pixels{std::clamp(std::floor(area.x0), 0.0, side), std::clamp(std::floor(area.y0), 0.0, side),
                      std::clamp(std::ceil(area.x1), 0.0, side), std::clamp(std::ceil(area.y1), 0.0, side)};
    if (!(pixels.x1 > pixels.x0) || !(pixels.y1 > pixels.y0)) return std::nullopt;
    return pixels;
}

// The areas' whole pixels, those that meet or touch joined into the box around them. An edit gives a box
// for each line before and after it, most of them overlapping: each box drawn costs a pass through the
// page, and the pixels a join adds are drawn as a render of the whole tile draws them.
std::vector<Rect> joined_pixels(std::span<const Rect> areas, double side) {
    std::vector<Rect> out;
    for (const Rect& area : areas) {
        const auto whole = whole_pixels(area, side);
        if (!whole) continue;
        Rect box = *whole;
        // Joining may make the box meet one it missed before: look again until none is left to join.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (box.x0 > out[i].x1 || out[i].x0 > box.x1 || box.y0 > out[i].y1 || out[i].y0 > box.y1)
                    continue;
                box = box.united(out[i]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
        out.push_back(box);
    }
    return out;
}

}  // namespace

namespace {

// Pixels compared at once where two rows match, four to a register. Most rows of a repair match the
// earlier rendering for long stretches, gaps between lines whole, and compared one pixel at a time they
// took as long as a box's drawing.
constexpr std::uint32_t kComparedAtOnce = 16;

bool same_pixels(const std::uint32_t* row, const std::uint32_t* was) {
    __m128i differs = _mm_setzero_si128();
    for (std::uint32_t k = 0; k < kComparedAtOnce; k += 4)
        differs =
            _mm_or_si128(differs, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + k))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differs, _mm_setzero_si128())) == 0xFFFF;
}

// The first of `width` pixels at which the rows differ; `width` when none does.
std::uint32_t first_difference(const std::uint32_t* row, const std::uint32_t* was, std::uint32_t width) {
    std::uint32_t x = 0;
    while (x + kComparedAtOnce <= width && same_pixels(row + x, was + x)) x += kComparedAtOnce;
    while (x < width && row[x] == was[x]) ++x;
    return x;
}

// One past the last pixel at which the rows differ, where they differ at `first`.
std::uint32_t difference_end(const std::uint32_t* row, const std::uint32_t* was, std::uint32_t first,
                             std::uint32_t width) {
    std::uint32_t end = width;
    while (end - first > kComparedAtOnce &&
           same_pixels(row + end - kComparedAtOnce, was + end - kComparedAtOnce))
        end -= kComparedAtOnce;
    while (row[end - 1] == was[end - 1]) --end;
    return end;
}

// The box of whole pixels in which two renderings of a tile differ, grown as parts are compared.
struct ChangedBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    // Compares `row` (`width` pixels) with the earlier rendering's row `y` from column `x`.
    void compare(const std::uint32_t* row, const std::uint32_t* was, std::uint32_t x, std::uint32_t y,
                 std::uint32_t width) {
        const std::uint32_t first = first_difference(row, was, width);
        if (first == width) return;
        const std::uint32_t last = difference_end(row, was, first, width);
        if (empty()) {
            *this = {x + first, y, x + last, y + 1};
            return;
        }
        *this = {std::min(x0, x + first), std::min(y0, y), std::max(x1, x + last), std::max(y1, y + 1)};
    }
};

// A box of the tile drawn on its own, as a render of the whole tile draws those pixels: its corner is
// on a whole pixel, so moving the tile's transform by it moves nothing within a pixel.
std::vector<std::uint32_t> draw_apart(std::span<const PlacedPage* const> pages, const TileSource& source,
                                      RasterCache& cache, const Affine& transform, const Rect& box) {
    const auto width = static_cast<std::uint32_t>(box.x1 - box.x0);
    const auto height = static_cast<std::uint32_t>(box.y1 - box.y0);
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0);
    render_band(pages, source.pasteboard, source.preview, cache,
                Affine::translate(-box.x0, -box.y0) * transform, width, height,
                reinterpret_cast<unsigned char*>(pixels.data()), width);
    for (std::uint32_t& pixel : pixels) pixel |= kOpaque;
    return pixels;
}

std::uint32_t whole(double v) {
    return static_cast<std::uint32_t>(v);
}

// Words of the earlier rendering copied in one part, when a waited-for tile's copy is made side by side.
constexpr std::uint32_t kCopyPartWords = 32768;

// Glyphs up to this many pixels an em, stretched and slanted, always come from masks: larger ones may be
// filled from their outlines.
constexpr double kMostCopiedEm = 48.0;

// Pixels of the tile taken from the earlier rendering `shift` rows up (down when negative).
struct CopiedRows {
    Rect box;  // whole tile pixels
    std::int64_t shift = 0;
};

std::size_t base_words(std::uint32_t size) {
    return std::size_t{size} * size;
}

// Where the rasteriser puts a glyph's origin in quarter pixels down the tile, worked out as it does.
double quarter_row(const Affine& run, double x, double y) {
    return std::floor(((run.b * x + run.d * y) + run.f) * kMaskPhases + 0.5);
}

// Whether each of the runs' glyphs lands `shift` rows lower under `to` than under `from`, on the same phase.
bool lands_shifted(const MovedLines& moved, const Affine& from, const Affine& to, double shift) {
    // As a whole render of the tile composes it: one band, the page's placement, then the run's own.
    const auto run = [&](const Affine& transform) {
        return ((Affine::translate(0.0, 0.0) * transform) *
                Affine::translate(moved.placement.x, moved.placement.y)) *
               moved.transform;
    };
    const Affine was_run = run(from), is_run = run(to);
    if (was_run.b != 0.0 || was_run.c != 0.0 || is_run.b != 0.0 || is_run.c != 0.0 || was_run.a != is_run.a ||
        was_run.e != is_run.e)
        return false;
    for (const double y : moved.baselines) {
        const double was = quarter_row(was_run, 0.0, y), is = quarter_row(is_run, 0.0, y + moved.dy);
        if (!(std::fabs(was) < 4e9) || !(std::fabs(is) < 4e9) || is - was != shift * kMaskPhases)
            return false;
    }
    return true;
}

// The pixels of `moved` a tile under `transform` may copy: where the move is a whole number of rows and
// each glyph lands that many rows lower on the same phase with the same mask, inside both the place it
// came from and the place it went to; from the tile's own earlier rendering, or from a neighbour's where
// the glyph was drawn there on the same phase. None elsewhere.
std::optional<CopiedRows> copied_rows(const MovedLines& moved, const Affine& transform, std::uint32_t size,
                                      const EarlierNeighbours& neighbours) {
    // Unturned and at or above a point a pixel: the clearance round the moved lines is a pixel or more.
    if (transform.b != 0.0 || transform.c != 0.0 || transform.a != transform.d || !(transform.d >= 1.0))
        return std::nullopt;
    const double shift = transform.d * moved.dy;
    if (shift == 0.0 || shift != std::round(shift) || !(std::fabs(shift) < size)) return std::nullopt;
    if (!(moved.largest_em * transform.d <= kMostCopiedEm)) return std::nullopt;
    if (!lands_shifted(moved, transform, transform, shift)) return std::nullopt;
    const double side = size;
    // The rows the copy's sources may lie in: the tile's own, and a neighbour's on the side the lines came
    // from when it holds their glyphs where this tile's transform, moved a side, puts them.
    double source_y0 = 0.0, source_y1 = side;
    if (shift > 0 && neighbours.above.size() == base_words(size) &&
        lands_shifted(moved, Affine::translate(0.0, side) * transform, transform, shift - side))
        source_y0 = -side;
    if (shift < 0 && neighbours.below.size() == base_words(size) &&
        lands_shifted(moved, Affine::translate(0.0, -side) * transform, transform, shift + side))
        source_y1 = 2.0 * side;
    const Rect to = transform.apply(moved.to);
    const Rect from = transform.apply(moved.to.translated({0.0, -moved.dy}));
    const Rect box{std::max(std::ceil(to.x0), 0.0),
                   std::max({std::ceil(to.y0), std::ceil(from.y0) + shift, source_y0 + shift, 0.0}),
                   std::min(std::floor(to.x1), side),
                   std::min({std::floor(to.y1), std::floor(from.y1) + shift, source_y1 + shift, side})};
    if (!(box.x1 > box.x0) || !(box.y1 > box.y0)) return std::nullopt;
    return CopiedRows{box, static_cast<std::int64_t>(shift)};
}

// The boxes less the pixels of `cut`, in up to four pieces each.
std::vector<Rect> without(std::span<const Rect> blocks, const Rect& cut) {
    std::vector<Rect> out;
    for (const Rect& b : blocks) {
        if (cut.x0 >= b.x1 || cut.x1 <= b.x0 || cut.y0 >= b.y1 || cut.y1 <= b.y0) {
            out.push_back(b);
            continue;
        }
        const double y0 = std::max(b.y0, cut.y0), y1 = std::min(b.y1, cut.y1);
        if (cut.y0 > b.y0) out.push_back({b.x0, b.y0, b.x1, cut.y0});
        if (cut.y1 < b.y1) out.push_back({b.x0, cut.y1, b.x1, b.y1});
        if (cut.x0 > b.x0) out.push_back({b.x0, y0, cut.x0, y1});
        if (cut.x1 < b.x1) out.push_back({cut.x1, y0, b.x1, y1});
    }
    return out;
}

// The boxes of whole tile pixels a repair draws again, less what it copies of the moved lines, and the
// copies.
struct PlannedRepair {
    std::vector<Rect> blocks;
    std::vector<CopiedRows> copies;
};

PlannedRepair planned_repair(std::span<const Rect> areas, std::span<const MovedLines> moved,
                             const Affine& transform, std::uint32_t size,
                             const EarlierNeighbours& neighbours) {
    PlannedRepair plan{joined_pixels(areas, size), {}};
    for (const MovedLines& lines : moved) {
        const auto copy = copied_rows(lines, transform, size, neighbours);
        if (!copy) continue;
        plan.copies.push_back(*copy);
        plan.blocks = without(plan.blocks, copy->box);
    }
    return plan;
}

// What a repair draws with: the pages that reach its boxes, and where the tile's pixels and the earlier
// rendering's are.
struct Repair {
    const TileSource& source;
    RasterCache& cache;
    const Affine& transform;
    std::uint32_t size;
    std::span<const std::uint32_t> base;
    EarlierNeighbours neighbours;
    std::vector<const PlacedPage*> pages;
    std::optional<Rect> stale;   // the box in which the buffer is not yet the earlier rendering
    bool copy_in_parts = false;  // side by side, when large

    const std::uint32_t* base_at(std::uint32_t x, std::uint32_t y) const {
        return base.data() + std::size_t{y} * size + x;
    }
    // The buffer made the earlier rendering, copying no more of it than the buffer lacks, with the moved
    // lines' pixels copied over it. Row by row: a row is still in the cache when the copies write over it,
    // where copying the earlier rendering first and the moved lines after read and wrote the tile twice.
    void bring_up(std::vector<std::uint32_t>& out) const {
        std::uint32_t x0 = 0, x1 = size, y0 = 0, y1 = size;
        const bool whole_tile = !stale || out.size() != base.size();
        if (whole_tile && (!copy_in_parts || base.size() < 2 * kCopyPartWords)) {
            // Appended in one pass: clearing the buffer first would cost a second.
            out.clear();
            out.reserve(base.size());
            for (std::uint32_t y = 0; y < size; ++y) {
                out.insert(out.end(), base_at(0, y), base_at(0, y) + size);
                copy_moved_row(out, y);
            }
            return;
        }
        if (whole_tile) {
            out.resize(base.size());
        } else {
            x0 = std::min(whole(stale->x0), size);
            x1 = std::clamp(whole(stale->x1), x0, size);
            y0 = std::min(whole(stale->y0), size);
            y1 = std::clamp(whole(stale->y1), y0, size);
        }
        // The rows the copies write, beside those the buffer lacks.
        std::uint32_t from = y0, to = y1;
        for (const CopiedRows& copy : copies) {
            from = from < to ? std::min(from, whole(copy.box.y0)) : whole(copy.box.y0);
            to = std::max(to, whole(copy.box.y1));
        }
        const auto copy_rows = [&](std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y) {
                if (y >= y0 && y < y1)
                    std::copy_n(base_at(x0, y), x1 - x0, out.data() + std::size_t{y} * size + x0);
                copy_moved_row(out, y);
            }
        };
        const std::size_t words = std::size_t{x1 - x0} * (y1 - y0);
        if (!copy_in_parts || words < 2 * kCopyPartWords) {
            copy_rows(from, to);
            return;
        }
        // A tile's whole earlier rendering, a megabyte, copied by one thread into memory out of its cache
        // took 0.4 ms of the frame. Isolated: while it waits, this thread takes no other work.
        const std::uint32_t rows = std::max<std::uint32_t>(1, kCopyPartWords / std::max(x1 - x0, 1u));
        tbb::this_task_arena::isolate([&] {
            tbb::parallel_for(from, to, rows, [&](std::uint32_t y) { copy_rows(y, std::min(y + rows, to)); });
        });
    }
    // Where the copies of moved lines differ from the earlier rendering.
    ChangedBox copies_changed() const {
        ChangedBox changed;
        for (const CopiedRows& copy : copies) {
            const std::uint32_t x = whole(copy.box.x0), width = whole(copy.box.x1 - copy.box.x0);
            for (std::uint32_t y = whole(copy.box.y0); y < whole(copy.box.y1); ++y)
                changed.compare(source_row(copy, x, y), base_at(x, y), x, y, width);
        }
        return changed;
    }
    // Row `y` of the moved lines' pixels taken from the earlier rendering, over a buffer brought up to it
    // there; later copies over earlier ones.
    void copy_moved_row(std::vector<std::uint32_t>& out, std::uint32_t y) const {
        for (const CopiedRows& copy : copies) {
            if (y < whole(copy.box.y0) || y >= whole(copy.box.y1)) continue;
            const std::uint32_t x = whole(copy.box.x0), width = whole(copy.box.x1 - copy.box.x0);
            std::copy_n(source_row(copy, x, y), width, out.data() + std::size_t{y} * size + x);
        }
    }
    // Where in the earlier rendering, or a neighbour's, the copy's row `y` comes from.
    const std::uint32_t* source_row(const CopiedRows& copy, std::uint32_t x, std::uint32_t y) const {
        const std::int64_t from = std::int64_t{y} - copy.shift, side = size;
        if (from < 0) return neighbours.above.data() + std::size_t(from + side) * size + x;
        if (from >= side) return neighbours.below.data() + std::size_t(from - side) * size + x;
        return base_at(x, static_cast<std::uint32_t>(from));
    }
    std::vector<CopiedRows> copies;
};

void join(ChangedBox& into, const ChangedBox& box) {
    if (box.empty()) return;
    into = into.empty() ? box
                        : ChangedBox{std::min(into.x0, box.x0), std::min(into.y0, box.y0),
                                     std::max(into.x1, box.x1), std::max(into.y1, box.y1)};
}

// A few lines: drawn apart and compared first, so that a tile they leave as it was is not copied at all.
// Side by side, when asked, each box and the moved lines' comparison apart: after a Return the tile at the
// caret draws two or three boxes and compares most of its rows, and drawn in turn they were the longest
// piece of the frame's repair.
ChangedBox redraw_apart(const Repair& repair, std::span<const Rect> blocks, std::vector<std::uint32_t>& out,
                        bool side_by_side) {
    std::vector<std::vector<std::uint32_t>> parts(blocks.size());
    std::vector<ChangedBox> changes(blocks.size() + 1);
    // Lines a Return moved leave the tile changed: the buffer is brought up beside the drawing, not after
    // it. A fresh buffer's first write faults its megabyte in, and after the boxes it set the frame's end.
    const bool brought_up_first = side_by_side && !blocks.empty() && !repair.copies.empty();
    const auto piece = [&](std::size_t i) {
        if (brought_up_first && i == changes.size()) {
            repair.bring_up(out);
            return;
        }
        if (i == blocks.size()) {
            changes[i] = repair.copies_changed();
            return;
        }
        const Rect& block = blocks[i];
        parts[i] = draw_apart(repair.pages, repair.source, repair.cache, repair.transform, block);
        const std::uint32_t width = whole(block.x1 - block.x0), height = whole(block.y1 - block.y0);
        for (std::uint32_t y = 0; y < height; ++y)
            changes[i].compare(parts[i].data() + std::size_t{y} * width,
                               repair.base_at(whole(block.x0), whole(block.y0) + y), whole(block.x0),
                               whole(block.y0) + y, width);
    };
    if (side_by_side && !blocks.empty()) {
        // The bring-up, the longest piece, is started first.
        const std::size_t pieces = changes.size() + (brought_up_first ? 1 : 0);
        tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t i) { piece(pieces - 1 - i); });
    } else {
        for (std::size_t i = 0; i < changes.size(); ++i) piece(i);
    }
    ChangedBox changed;
    for (const ChangedBox& box : changes) join(changed, box);
    if (changed.empty()) return changed;
    if (!brought_up_first) repair.bring_up(out);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::uint32_t width = whole(blocks[i].x1 - blocks[i].x0);
        for (std::uint32_t y = 0; y * width < parts[i].size(); ++y)
            std::copy_n(
                parts[i].data() + std::size_t{y} * width, width,
                out.data() + std::size_t{whole(blocks[i].y0) + y} * repair.size + whole(blocks[i].x0));
    }
    return changed;
}

// Pixels of a strip a box is cut into when drawn side by side: a paragraph's worth of a tile is most of
// a frame's repair, and drawn whole by one thread it is the frame's longest wait.
constexpr double kStripPixels = 32768.0;

// The boxes, each large one cut across into strips of whole rows: a strip drawn on its own draws its
// pixels as the whole box does, clipped to the same whole pixels.
std::vector<Rect> strips_of(std::span<const Rect> blocks) {
    std::vector<Rect> out;
    for (const Rect& block : blocks) {
        const double width = block.x1 - block.x0, height = block.y1 - block.y0;
        const double rows = std::max(1.0, std::floor(kStripPixels / std::max(width, 1.0)));
        const double count = std::ceil(height / rows);
        if (count < 2) {
            out.push_back(block);
            continue;
        }
        for (double y = block.y0; y < block.y1; y += rows)
            out.push_back(Rect{block.x0, y, block.x1, std::min(y + rows, block.y1)});
    }
    return out;
}

// One box of the tile cleared and drawn again over the earlier rendering already in `out`.
ChangedBox redraw_box(const Repair& repair, const Rect& block, std::vector<std::uint32_t>& out) {
    ChangedBox changed;
    render_band(repair.pages, repair.source.pasteboard, repair.source.preview, repair.cache, repair.transform,
                repair.size, repair.size, reinterpret_cast<unsigned char*>(out.data()), repair.size, block);
    const std::uint32_t x = whole(block.x0), width = whole(block.x1 - block.x0);
    for (std::uint32_t y = whole(block.y0); y < whole(block.y1); ++y) {
        std::uint32_t* row = out.data() + std::size_t{y} * repair.size + x;
        for (std::uint32_t i = 0; i < width; ++i) row[i] |= kOpaque;
        changed.compare(row, repair.base_at(x, y), x, y, width);
    }
    return changed;
}

// Much of the tile: drawn over a copy of the earlier rendering, each box cleared and drawn again; side by
// side, the boxes cut into strips, when asked. The boxes are apart, so the strips never share a pixel.
ChangedBox redraw_in_place(const Repair& repair, std::span<const Rect> blocks,
                           std::vector<std::uint32_t>& out, bool side_by_side) {
    ChangedBox changed = repair.copies_changed();
    repair.bring_up(out);
    if (!side_by_side) {
        for (const Rect& block : blocks) join(changed, redraw_box(repair, block, out));
        return changed;
    }
    const std::vector<Rect> strips = strips_of(blocks);
    std::vector<ChangedBox> boxes(strips.size());
    tbb::parallel_for(std::size_t{0}, strips.size(),
                      [&](std::size_t i) { boxes[i] = redraw_box(repair, strips[i], out); });
    for (const ChangedBox& box : boxes) join(changed, box);
    return changed;
}

}  // namespace

std::optional<TilePixels> redraw_canvas_tile(const TileSource& source, const TileRequest& request,
                                             std::span<const std::uint32_t> base, std::span<const Rect> areas,
                                             const std::function<bool()>& is_cancelled, RepairBuffer buffer,
                                             RepairWait wait, std::span<const MovedLines> moved,
                                             EarlierNeighbours neighbours) {
    const std::uint32_t size = request.size;
    if (size == 0 || size > kMostSurfaceSide || base.size() != std::size_t{size} * size)
        return render_canvas_tile(source, request, is_cancelled);
    if (is_cancelled && is_cancelled()) return std::nullopt;
    // Made only for a source without one: it is a dozen tables to set up and take down at every key.
    std::optional<RasterCache> fallback;
    Repair repair{source,
                  source.cache ? *source.cache : fallback.emplace(),
                  request.transform,
                  size,
                  base,
                  neighbours,
                  {},
                  buffer.stale,
                  wait == RepairWait::alone,
                  {}};
    auto [blocks, copies] = planned_repair(areas, moved, request.transform, size, neighbours);
    repair.copies = std::move(copies);
    double drawn = 0;
    if (!blocks.empty()) {
        // The pages are looked through once for all the boxes: a long document has many, an edit a few.
        Rect reach = blocks.front().inflated(1.0);
        for (const Rect& block : blocks) {
            reach = reach.united(block.inflated(1.0));
            drawn += (block.x1 - block.x0) * (block.y1 - block.y0);
        }
        repair.pages = pages_meeting(source, request.transform, reach);
    }
    TilePixels tile;
    tile.width = tile.height = size;
    tile.pixels = std::move(buffer.pixels);
    const ChangedBox changed =
        drawn * 4 <= static_cast<double>(size) * size
            ? redraw_apart(repair, blocks, tile.pixels, wait == RepairWait::beside_others)
            : redraw_in_place(repair, blocks, tile.pixels, wait != RepairWait::none);
    if (changed.empty()) {
        // The earlier rendering stands: its memory is not copied. The buffer goes with the tile as it is,
        // still the rendering it held but in the rows drawn again, which match the earlier one.
        tile.same_as_base = true;
        return tile;
    }
    // What the window draws again of it: the box that differs.
    tile.redrawn_rows = std::pair{changed.y0, changed.y1};
    tile.redrawn_columns = std::pair{changed.x0, changed.x1};
    return tile;
}

double redrawn_pixels(const TileRequest& request, std::span<const Rect> areas,
                      std::span<const MovedLines> moved, EarlierNeighbours neighbours) {
    const std::uint32_t size = request.size;
    if (size == 0 || size > kMostSurfaceSide) return static_cast<double>(size) * size;
    double drawn = 0;
    for (const Rect& block : planned_repair(areas, moved, request.transform, size, neighbours).blocks)
        drawn += (block.x1 - block.x0) * (block.y1 - block.y0);
    return drawn;
}

}  // namespace layout::scene
