#include "layout/scene/glyph_masks.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "layout/scene/page_raster.hpp"
#include "layout/scene/tile_redraw.hpp"
#include "text_engine/font_bytes.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"

namespace layout::scene {
namespace {

using geometry::ClosePath;
using geometry::LineTo;
using geometry::MoveTo;

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

text_engine::FontHandle dejavu() {
    if (!std::filesystem::exists(kFontPath)) return nullptr;
    auto face = text_engine::open_face(text_engine::read_font_bytes(kFontPath), 0);
    return face ? text_engine::new_font_handle(face, "DejaVu Sans", std::nullopt, 1, 0, false) : nullptr;
}

TEST(GlyphMasks, OriginsSnapToQuarterPixels) {
    struct Case {
        double x, y;
        std::int64_t px, py;
        int phase;  // x quarter × 4 + y quarter
    };
    const std::vector<Case> cases{
        {10.0, 20.0, 10, 20, 0}, {10.3, 20.0, 10, 20, 4}, {10.9, 20.6, 11, 20, 2},
        {-0.1, -0.4, 0, -1, 2},  {-0.2, 0.0, -1, 0, 12},  {3.625, 1.125, 3, 1, 3 * 4 + 1},
    };
    const Rect small{0, 0, 10, 10};
    for (const Case& c : cases) {
        const auto placed = mask_placement(Affine{0.01, 0, 0, -0.01, c.x, c.y}, small);
        ASSERT_TRUE(placed) << c.x << "," << c.y;
        EXPECT_EQ(placed->x, c.px) << c.x << "," << c.y;
        EXPECT_EQ(placed->y, c.py) << c.x << "," << c.y;
        EXPECT_EQ(placed->phase, c.phase) << c.x << "," << c.y;
        // The phased origin plus the whole pixel is the snapped origin.
        EXPECT_NEAR(placed->phased.e + static_cast<double>(placed->x), std::round(c.x * 4) / 4, 1e-12);
        EXPECT_NEAR(placed->phased.f + static_cast<double>(placed->y), std::round(c.y * 4) / 4, 1e-12);
        EXPECT_EQ(placed->phased.a, 0.01);
    }
    // Too large a glyph, or one too far out, is filled from its outline instead.
    EXPECT_FALSE(mask_placement(Affine::identity(), Rect{0, 0, kMostMaskSide + 1, 10}));
    EXPECT_FALSE(mask_placement(Affine{1, 0, 0, 1, 1e12, 0}, small));
    EXPECT_FALSE(mask_placement(Affine{1, 0, 0, 1, NAN, 0}, small));
}

TEST(GlyphMasks, CoverageOfASquareAtAQuarterPhase) {
    // 1000 font units square, y up, a tenth of a pixel a hundred units: 10 × 10 pixels from x = 0.25.
    const GlyphOutline square = make_glyph_outline(geometry::Path{
        MoveTo{{0, 0}}, LineTo{{1000, 0}}, LineTo{{1000, 1000}}, LineTo{{0, 1000}}, ClosePath{}});
    const SharedGlyphMask mask = render_glyph_mask(square, Affine{0.01, 0, 0, -0.01, 0.25, 0});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->x, -1);
    EXPECT_EQ(mask->y, -11);
    EXPECT_EQ(mask->width, 13);
    EXPECT_EQ(mask->height, 12);
    const auto at = [&](int x, int y) {
        return static_cast<int>(
            mask->coverage[static_cast<std::size_t>((y - mask->y) * mask->stride + x - mask->x)]);
    };
    for (int y = -10; y < 0; ++y) {
        EXPECT_NEAR(at(0, y), 191, 1) << y;
        EXPECT_EQ(at(5, y), 255) << y;
        EXPECT_NEAR(at(10, y), 64, 1) << y;
        EXPECT_EQ(at(-1, y), 0) << y;
        EXPECT_EQ(at(11, y), 0) << y;
    }
    EXPECT_EQ(at(5, -11), 0);
    EXPECT_EQ(at(5, 0), 0);
    EXPECT_FALSE(render_glyph_mask(GlyphOutline{}, Affine::identity()));
}

// The run drawn by filling each glyph's outline straight into a surface, as the reference.
std::vector<std::uint8_t> outline_fills(const GlyphRunNode& run, double k, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double f = run.font_size / run.font->metrics.units_per_em;
    for (const SceneGlyph& glyph : run.glyphs) {
        text_engine::PathPen pen;
        text_engine::draw_glyph_outline(*run.font->face, glyph.glyph, pen);
        const Affine g = Affine::scale(k, k) * Affine{f, 0, 0, -f, glyph.x, glyph.y};
        const cairo_matrix_t m{g.a, g.b, g.c, g.d, g.e, g.f};
        cairo_set_matrix(cr, &m);
        cairo_new_path(cr);
        geometry::Point current;
        for (const auto& element : pen.path()) {
            if (const auto* mv = std::get_if<MoveTo>(&element)) {
                cairo_move_to(cr, mv->to.x, mv->to.y);
                current = mv->to;
            } else if (const auto* l = std::get_if<LineTo>(&element)) {
                cairo_line_to(cr, l->to.x, l->to.y);
                current = l->to;
            } else if (const auto* q = std::get_if<geometry::QuadTo>(&element)) {
                const auto c = geometry::to_cubic(geometry::QuadBez{current, q->control, q->to});
                cairo_curve_to(cr, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
                current = q->to;
            } else if (const auto* cu = std::get_if<geometry::CurveTo>(&element)) {
                cairo_curve_to(cr, cu->control1.x, cu->control1.y, cu->control2.x, cu->control2.y, cu->to.x,
                               cu->to.y);
                current = cu->to;
            } else {
                cairo_close_path(cr);
            }
        }
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

TEST(GlyphMasks, RunsMatchOutlineFillsAtQuarterPixels) {
    const text_engine::FontHandle font = dejavu();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    struct Case {
        float size;     // 100 pt at twice the scale is too large for masks: filled from outlines
        float step;     // glyph advance, points
        int tolerance;  // per channel
    };
    for (const Case& c : {Case{10.0f, 5.125f, 2}, Case{100.0f, 57.25f, 1}}) {
        GlyphRunNode run;
        run.font = font;
        run.font_size = c.size;
        run.color = layout::model::Process{layout::model::Rgb{0, 0, 0}};
        float x = -3.0f;  // the first glyph hangs off the left edge, the last off the right
        for (const char ch : std::string("Wag&jQ@%gy")) {
            if (auto id = text_engine::glyph_for_char(font, static_cast<unsigned char>(ch)))
                run.add_glyph(*id, x, c.size * 1.125f, std::string(1, ch));
            x += c.step;
        }
        auto scene = std::make_shared<PageScene>();
        scene->width = 1000;
        scene->height = 200;
        scene->nodes.push_back(run);
        const double k = 2.0;
        const int width = static_cast<int>(x * k) - 10, height = static_cast<int>(c.size * 1.6 * k);
        RasterCache cache;
        const std::vector<PlacedPage> pages{PlacedPage{{0, 0, 1000, 200, 0, 0}, scene}};
        for (int pass = 0; pass < 2; ++pass) {  // cold and warm caches draw alike
            const Pixmap drawn =
                render_pages_rgba(pages, std::nullopt, false, cache, Affine::scale(k, k),
                                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
            const std::vector<std::uint8_t> reference = outline_fills(run, k, width, height);
            int worst = 0;
            std::size_t inked = 0;
            for (std::size_t i = 0; i < reference.size(); i += 4) {
                // Reference bytes are blue, green, red, alpha; the pixmap's red, green, blue, alpha.
                worst = std::max(worst, std::abs(int{reference[i]} - int{drawn.pixels[i + 2]}));
                worst = std::max(worst, std::abs(int{reference[i + 1]} - int{drawn.pixels[i + 1]}));
                inked += drawn.pixels[i] < 128;
            }
            EXPECT_LE(worst, c.tolerance) << "size " << c.size << " pass " << pass;
            EXPECT_GT(inked, 100u) << "size " << c.size;
        }
    }
}

TEST(GlyphMasks, TilesDrawnTogetherMatchTilesDrawnAlone) {
    const text_engine::FontHandle font = dejavu();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto scene = std::make_shared<PageScene>();
    scene->width = 300;
    scene->height = 300;
    for (int line = 0; line < 20; ++line) {
        GlyphRunNode run;
        run.font = font;
        run.font_size = 9.0f + static_cast<float>(line % 4);
        run.color = layout::model::Process{layout::model::Rgb{0.1f, 0.2f, 0.6f}};
        for (int i = 0; i < 40; ++i)
            run.add_glyph(static_cast<std::uint32_t>(36 + (i * 7 + line) % 50),
                          3.3f + 7.13f * static_cast<float>(i), 12.0f + 14.1f * line, "x");
        scene->nodes.push_back(std::move(run));
    }
    TileSource source;
    source.pages = {PlacedPage{{0, 0, 300, 300, 0, 0}, scene}};
    source.cache = std::make_shared<RasterCache>();
    const auto request = [](int i) {
        return TileRequest{Affine::translate(-64.0 * (i % 4), -64.0 * (i / 4)) * Affine::scale(1.7, 1.7), 64};
    };
    std::vector<std::optional<TilePixels>> together(16);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = t; i < 16; i += 4) together[i] = render_canvas_tile(source, request(i), nullptr);
            });
    }
    TileSource alone = source;
    for (int i = 0; i < 16; ++i) {
        alone.cache = std::make_shared<RasterCache>();
        const auto tile = render_canvas_tile(alone, request(i), nullptr);
        ASSERT_TRUE(tile && together[i]);
        EXPECT_EQ(tile->pixels, together[i]->pixels) << "tile " << i;
    }
}

// A narrow box drawn again where lines of text cross it, as at a tile's edge, equals a whole render there:
// glyphs placed beside the box that reach into it are drawn, stretched or slanted ones too, under a
// mirrored transform as well.
TEST(GlyphMasks, ANarrowBoxAcrossLinesDrawnAgainEqualsAWholeRender) {
    const text_engine::FontHandle font = dejavu();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto slanted = text_engine::new_font_handle(font->face, "DejaVu Sans", 14.0f, 1, 0, false);
    auto scene = std::make_shared<PageScene>();
    scene->width = scene->height = 300;
    scene->bleed_box = {0, 0, 300, 300};
    for (int line = 0; line < 16; ++line) {
        GlyphRunNode run;
        run.font = line % 3 == 2 ? slanted : font;
        run.font_size = 10.0f + static_cast<float>(line % 4) * 4.0f;
        run.horizontal_scale = line % 3 == 1 ? 1.8f : 1.0f;
        run.color = layout::model::Process{layout::model::Rgb{0.1f, 0.2f, 0.6f}};
        // Wide glyphs, M and W, every few: they reach furthest past their place.
        for (int i = 0; i < 30; ++i)
            run.add_glyph(
                static_cast<std::uint32_t>(i % 5 == 0 ? 48 + (line % 2) * 10 : 36 + (i * 7 + line) % 50),
                2.5f + 9.7f * static_cast<float>(i), 14.0f + 17.3f * static_cast<float>(line), "x");
        scene->nodes.push_back(std::move(run));
    }
    auto blank = std::make_shared<PageScene>(*scene);
    blank->nodes.clear();
    const auto source_of = [](SharedPageScene page) {
        TileSource source;
        source.pages = {PlacedPage{{0, 0, 300, 300, 0, 0}, std::move(page)}};
        source.pasteboard = {10, 20, 30};
        source.cache = std::make_shared<RasterCache>();
        return source;
    };
    const TileSource before = source_of(blank), after = source_of(scene);
    struct Case {
        Affine transform;
        Rect area;  // tile pixels
    };
    const Case cases[] = {
        {Affine::scale(1.3, 1.3), {250, 0, 256, 256}},
        {Affine::scale(1.3, 1.3), {0, 0, 3.5, 256}},
        {Affine::translate(-100, 0) * Affine::scale(1.3, 1.3), {101.5, 10, 117, 250}},
        {Affine::translate(300, 0) * Affine::scale(-1.3, 1.3), {120, 0, 131, 256}},
    };
    for (const Case& c : cases) {
        const TileRequest request{c.transform, 256};
        const auto base = render_canvas_tile(before, request, nullptr);
        const auto whole = render_canvas_tile(after, request, nullptr);
        ASSERT_TRUE(base && whole);
        std::vector<std::uint32_t> expected = base->pixels;
        for (std::uint32_t y = 0; y < 256; ++y)
            for (std::uint32_t x = 0; x < 256; ++x)
                if (x + 1 > c.area.x0 && x < c.area.x1 && y + 1 > c.area.y0 && y < c.area.y1)
                    expected[y * 256 + x] = whole->pixels[y * 256 + x];
        ASSERT_NE(expected, base->pixels);
        const Rect areas[] = {c.area};
        const auto repaired = redraw_canvas_tile(after, request, base->pixels, areas, nullptr);
        ASSERT_TRUE(repaired && !repaired->same_as_base);
        EXPECT_TRUE(repaired->pixels == expected) << c.area.x0 << " to " << c.area.x1;
    }
}

TEST(RasterCacheFonts, HandlesOfOneFaceShareTheirGlyphs) {
    const text_engine::FontHandle font = dejavu();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Composition makes a new handle for the same face whenever it sets a run at a variation.
    const auto again = text_engine::new_font_handle(font->face, "DejaVu Sans", 12.0f, 1, 0, false);
    const auto other = text_engine::new_font_handle(font->face->instance({1 << 14}), "DejaVu Sans",
                                                    std::nullopt, 2, 0, false);
    RasterCache cache;
    const std::uint64_t key = cache.font_key(font);
    EXPECT_EQ(cache.font_key(again), key);
    EXPECT_NE(cache.font_key(other), key);
    EXPECT_EQ(cache.font_count(), 2u);
    cache.store_outline(key, 36, std::make_shared<const GlyphOutline>());
    EXPECT_TRUE(cache.find_outline(cache.font_key(again), 36));
    EXPECT_FALSE(cache.find_outline(cache.font_key(other), 36));
}

}  // namespace
}  // namespace layout::scene
