#include "layout/scene/page_raster.hpp"

#include <gtest/gtest.h>

#include "layout/scene/tile_redraw.hpp"
#include "scene_fixture.hpp"

namespace layout::scene {
namespace {

using namespace testing;

SharedPageScene shared_scene(const Document& document) {
    return std::make_shared<const PageScene>(scene_of(document));
}

TileSource canvas_of(std::vector<PlacedPage> pages, bool preview) {
    TileSource source;
    source.pages = std::move(pages);
    source.pasteboard = {10, 20, 30};
    source.preview = preview;
    source.cache = std::make_shared<RasterCache>();
    return source;
}

std::array<int, 4> tile_at(const TilePixels& tile, int x, int y) {
    const std::uint32_t p = tile.pixels[static_cast<std::size_t>(y) * tile.width + x];
    return {int(p & 0xff), int(p >> 8 & 0xff), int(p >> 16 & 0xff), int(p >> 24)};
}

TEST(PageImage, SizeFollowsTheLongerSideExactly) {
    PageScene scene;
    scene.width = 595;
    scene.height = 842;
    RasterCache cache;
    const PageImage small = render_page_image(scene, cache, 160);
    EXPECT_EQ(small.width, 114u);
    EXPECT_EQ(small.height, 160u);
    EXPECT_EQ(small.pixels.size(), 114u * 160u * 4u);
}

TEST(PageImage, LargeRequestsScaleThePageRatherThanCropIt) {
    Document document = page_with({rectangle_item(1, {180, 80, 200, 100}, solid(rgb(0, 0, 0)))});
    RasterCache cache;
    const PageImage image = render_page_image(scene_of(document), cache, 10000);
    EXPECT_EQ(image.width, 4096u);
    EXPECT_EQ(image.height, 2048u);
    // The black corner of the page reaches the image's last pixel.
    const std::uint8_t* last = &image.pixels[image.pixels.size() - 4];
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[3], 255);
}

TEST(PageImage, UnpremultipliesOntoOpaqueWhite) {
    std::vector<std::uint8_t> pixels{128, 0, 0, 128, 0, 0, 0, 0, 10, 20, 30, 255};
    unpremultiply_opaque(pixels);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 255, 255, 10, 20, 30, 255}));
}

TEST(PageImage, ThumbnailIsAPng) {
    RasterCache cache;
    auto png = page_thumbnail_png(scene_of(page_with({})), cache, 64);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
}

TEST(CanvasTile, PasteboardOnlyTileIsUniform) {
    const TileSource source =
        canvas_of({PlacedPage{{0, 0, 200, 100, 0, 0}, shared_scene(page_with({}))}}, false);
    auto tile = render_canvas_tile(source, TileRequest{Affine::translate(-10000, 0), 64}, nullptr);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->width, 64u);
    ASSERT_EQ(tile->pixels.size(), 64u * 64u);
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(tile_at(*tile, i % 64, i / 64), (std::array{30, 20, 10, 255}));
}

TEST(CanvasTile, PasteboardContentShowsOnlyWithoutPreview) {
    // An item 1500 points left of its page.
    const Document document = page_with({rectangle_item(1, {-1500, 0, -1400, 100}, solid(rgb(1, 0, 0)))});
    const TileRequest request{Affine::translate(1500, 0), 32};
    for (const bool preview : {false, true}) {
        const TileSource source =
            canvas_of({PlacedPage{{0, 0, 200, 100, 0, 0}, shared_scene(document)}}, preview);
        auto tile = render_canvas_tile(source, request, [] { return false; });
        ASSERT_TRUE(tile);
        const auto px = tile_at(*tile, 10, 10);
        if (preview)
            EXPECT_EQ(px, (std::array<int, 4>{30, 20, 10, 255}));
        else
            EXPECT_EQ(px, (std::array<int, 4>{0, 0, 255, 255}));
    }
}

TEST(CanvasTile, LaterPagesCoverEarlierOnesAndRefusals) {
    const Document red = page_with({rectangle_item(1, {0, 0, 200, 100}, solid(rgb(1, 0, 0)))});
    const Document blank = page_with({});
    const TileSource source = canvas_of({PlacedPage{{0, 0, 200, 100, 0, 0}, shared_scene(red)},
                                         PlacedPage{{50, 0, 200, 100, 1, 1}, shared_scene(blank)}},
                                        false);
    auto tile = render_canvas_tile(source, TileRequest{Affine::identity(), 128}, nullptr);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile_at(*tile, 20, 20), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(tile_at(*tile, 80, 20), (std::array<int, 4>{255, 255, 255, 255}));

    EXPECT_FALSE(render_canvas_tile(source, TileRequest{Affine::identity(), 65536}, nullptr));
    EXPECT_FALSE(render_canvas_tile(source, TileRequest{Affine::identity(), 16}, [] { return true; }));
}

TEST(CanvasTile, ChunkBoundsPassOverOnlyPagesThatCannotReachTheTile) {
    // Sixty red pages in a row, 300 points apart: several chunks of pages.
    const auto red = shared_scene(page_with({rectangle_item(1, {0, 0, 200, 100}, solid(rgb(1, 0, 0)))}));
    std::vector<PlacedPage> row;
    for (std::uint64_t i = 0; i < 60; ++i) row.push_back({{double(i) * 300, 0, 200, 100, i, i}, red});
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        TileSource indexed = canvas_of(row, preview);
        indexed.bounds = bounds_of_pages(indexed.pages);
        ASSERT_GT(indexed.pages.chunk_count(), 2u);
        ASSERT_EQ(indexed.bounds.size(), indexed.pages.chunk_count());
        // A page moved after the bounds were made, to where its chunk did not reach.
        TileSource moved = indexed;
        moved.pages.make_mut(3).placement.y = 5000;
        for (const TileSource* source : {&indexed, &moved}) {
            TileSource plain = *source;
            plain.bounds.clear();
            for (const geometry::Point at :
                 {geometry::Point{0, 0}, geometry::Point{880, 0}, geometry::Point{8950, 20},
                  geometry::Point{17700, 0}, geometry::Point{880, 5000}, geometry::Point{-2100, 0}}) {
                const TileRequest request{Affine::translate(-at.x, -at.y), 64};
                const auto tile = render_canvas_tile(*source, request, nullptr);
                const auto whole = render_canvas_tile(plain, request, nullptr);
                ASSERT_TRUE(tile && whole);
                EXPECT_EQ(tile->pixels, whole->pixels) << at.x << ", " << at.y;
            }
        }
        // The moved page shows where it went.
        const auto there =
            render_canvas_tile(moved, TileRequest{Affine::translate(-900, -5000), 16}, nullptr);
        ASSERT_TRUE(there);
        EXPECT_EQ(tile_at(*there, 8, 8), (std::array<int, 4>{0, 0, 255, 255}));
    }
}

// A page whose cell is drawn already skips a tile only where its nodes draw nothing, and draws no more than
// before it was drawn: items on the pasteboard, one of them across the furthest a page is drawn.
TEST(CanvasTile, APageDrawsTheSameWhetherItsCellIsDrawnOrNot) {
    const Document document = page_with({rectangle_item(1, {20, 20, 60, 60}, solid(rgb(1, 0, 0))),
                                         rectangle_item(2, {-1500, 0, -1400, 100}, solid(rgb(0, 1, 0))),
                                         rectangle_item(3, {-2600, 0, -1900, 100}, solid(rgb(0, 0, 1)))});
    PageScene drawn = scene_of(document);
    PageScene outline = drawn;
    outline.nodes.clear();
    const auto pages = [&](bool drawn_first) {
        std::vector<PlacedPage> out;
        for (std::uint64_t i = 0; i < 2; ++i) {
            auto cell = std::make_shared<const PageSceneCell>(outline, [drawn] { return drawn; });
            if (drawn_first) (void)cell->scene();
            out.push_back({{double(i) * 5000, 0, 200, 100, i, i}, nullptr, std::move(cell)});
        }
        return canvas_of(std::move(out), false);
    };
    const TileSource undrawn = pages(false), ready = pages(true);
    for (const double x : {0.0, 180.0, -1480.0, -1960.0, -2300.0, 240.0, 2400.0, 3520.0, 4990.0}) {
        const TileRequest request{Affine::translate(-x, 0), 64};
        const auto a = render_canvas_tile(undrawn, request, nullptr);
        const auto b = render_canvas_tile(ready, request, nullptr);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pixels, b->pixels) << x;
    }
    // The item on the pasteboard shows either way; past the furthest reach, none does.
    const auto near = render_canvas_tile(ready, TileRequest{Affine::translate(1480, 0), 64}, nullptr);
    const auto far = render_canvas_tile(ready, TileRequest{Affine::translate(2300, 0), 64}, nullptr);
    ASSERT_TRUE(near && far);
    EXPECT_EQ(tile_at(*near, 30, 30), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(tile_at(*far, 30, 30), (std::array<int, 4>{30, 20, 10, 255}));
}

// A page with a slanted band across it, antialiased along both edges on every row, and a curved hole.
SharedPageScene slanted_page(double shift) {
    PathNode node;
    node.path = {geometry::MoveTo{{40 + shift, 20}},
                 geometry::LineTo{{140 + shift, 20}},
                 geometry::LineTo{{420 + shift, 470}},
                 geometry::LineTo{{300 + shift, 470}},
                 geometry::ClosePath{},
                 geometry::MoveTo{{200 + shift, 200}},
                 geometry::CurveTo{{230 + shift, 180}, {260 + shift, 230}, {215 + shift, 260}},
                 geometry::ClosePath{}};
    node.fill = SolidPaint{};
    auto scene = std::make_shared<PageScene>();
    scene->width = 500;
    scene->height = 500;
    scene->bleed_box = {0, 0, 500, 500};
    scene->nodes = {SceneNode{node}};
    return scene;
}

// A repair of most of a tile, over a copy of its earlier rendering, equals a whole render of the new one
// there, drawn in one piece or in strips side by side, into a fresh buffer or one that holds the earlier
// rendering but in a box, whose copy is made in parts side by side; and it gives the box in which it
// differs from the earlier rendering, no larger.
TEST(CanvasTile, ARepairDrawnInStripsEqualsAWholeRender) {
    const TileSource before = canvas_of({PlacedPage{{3, 5, 500, 500, 0, 0}, slanted_page(0)}}, false);
    const TileRequest request{Affine::scale(1.1, 1.1), 512};
    const auto base = render_canvas_tile(before, request, nullptr);
    ASSERT_TRUE(base);
    struct Case {
        double shift;
        Rect area;  // tile pixels
    };
    const Case cases[] = {
        {7.3, {0, 0, 512, 512}},
        {-4.6, {30, 10.5, 500, 500}},  // from a part pixel
        {0.4, {0, 60, 512, 300}},
    };
    for (const Case& c : cases) {
        TileSource after = before;
        after.pages = {PlacedPage{{3, 5, 500, 500, 0, 0}, slanted_page(c.shift)}};
        const auto whole = render_canvas_tile(after, request, nullptr);
        ASSERT_TRUE(whole);
        for (const RepairWait wait : {RepairWait::none, RepairWait::alone, RepairWait::beside_others}) {
            SCOPED_TRACE(::testing::Message() << c.shift << " wait " << static_cast<int>(wait));
            // Outside the area the earlier rendering stands: the expected tile is the new one only there.
            std::vector<std::uint32_t> expected = base->pixels;
            for (std::uint32_t y = 0; y < 512; ++y)
                for (std::uint32_t x = 0; x < 512; ++x)
                    if (x + 1 > c.area.x0 && x < c.area.x1 && y + 1 > c.area.y0 && y < c.area.y1)
                        expected[y * 512 + x] = whole->pixels[y * 512 + x];
            std::uint32_t x0 = 512, y0 = 512, x1 = 0, y1 = 0;
            for (std::uint32_t y = 0; y < 512; ++y)
                for (std::uint32_t x = 0; x < 512; ++x)
                    if (expected[y * 512 + x] != base->pixels[y * 512 + x]) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                    }
            const Rect areas[] = {c.area};
            const Rect stale{20, 30, 430, 470};
            std::vector<std::uint32_t> held = base->pixels;
            for (std::uint32_t y = 30; y < 470; ++y)
                std::fill_n(held.begin() + y * 512 + 20, 410, 0xdeadbeefu);
            for (const bool fresh : {true, false}) {
                SCOPED_TRACE(fresh ? "fresh buffer" : "buffer stale in a box");
                const RepairBuffer buffer = fresh ? RepairBuffer{} : RepairBuffer{held, stale};
                const auto repaired =
                    redraw_canvas_tile(after, request, base->pixels, areas, nullptr, buffer, wait);
                ASSERT_TRUE(repaired);
                ASSERT_FALSE(repaired->same_as_base);
                EXPECT_TRUE(repaired->pixels == expected);
                EXPECT_EQ(repaired->redrawn_rows, std::pair(y0, y1));
                EXPECT_EQ(repaired->redrawn_columns, std::pair(x0, x1));
            }
        }
    }
}

TEST(PagesRgba, BandsBeyondTheSurfaceLimitJoinUp) {
    // 40000 pixels along one side, 1 across: drawn in two bands that meet at pixel 32767. Black bars lie
    // wholly in the first band, across the seam and wholly in the second; paper shows between them.
    const Document document = page_with({rectangle_item(1, {20, 0, 40, 100}, solid(rgb(0, 0, 0))),
                                         rectangle_item(2, {160, 0, 170, 100}, solid(rgb(0, 0, 0))),
                                         rectangle_item(3, {180, 0, 190, 100}, solid(rgb(0, 0, 0)))});
    const auto scene = shared_scene(document);
    const std::vector<std::pair<std::size_t, bool>> expected{
        {0, true},      {3990, true},   {4010, false},  {7990, false},  {8010, true},  {31990, true},
        {32010, false}, {32766, false}, {32767, false}, {33990, false}, {34010, true}, {35990, true},
        {36010, false}, {37990, false}, {38010, true},  {39999, true}};
    RasterCache cache;
    const double k = 40000.0 / 200.0;
    for (const bool wide : {true, false}) {
        // The page turned a quarter for the tall case, so the same bars cross the rows.
        const Affine transform = wide ? Affine::scale(k, k) : Affine{0, k, k, 0, 0, 0};
        const Pixmap pixmap = render_pages_rgba({PlacedPage{{0, 0, 200, 100, 0, 0}, scene}}, std::nullopt,
                                                true, cache, transform, wide ? 40000 : 1, wide ? 1 : 40000);
        ASSERT_EQ(pixmap.pixels.size(), 40000u * 4u);
        for (const auto& [at, paper] : expected) {
            EXPECT_EQ(pixmap.pixels[at * 4], paper ? 255 : 0) << at << (wide ? " wide" : " tall");
            EXPECT_EQ(pixmap.pixels[at * 4 + 3], 255) << at << (wide ? " wide" : " tall");
        }
    }
}

TEST(PagesRgba, FarGeometryIsClippedToTheGuardBand) {
    // A triangle reaching billions of pixels away still fills its near part correctly.
    PageScene scene;
    scene.width = 100;
    scene.height = 100;
    scene.nodes.push_back(PathNode{Path{MoveTo{{0, 0}}, LineTo{{1e9, 0}}, LineTo{{0, 1e9}}, ClosePath{}},
                                   std::nullopt, SolidPaint{rgb(0, 0, 0)}});
    scene.nodes.push_back(PathNode{Path{MoveTo{{-1e9, 60}}, LineTo{{1e9, 60}}},
                                   SceneStroke{{}, SolidPaint{rgb(1, 0, 0)}, 10, false}, std::nullopt});
    RasterCache cache;
    const Pixmap pixmap =
        render_pages_rgba({PlacedPage{{0, 0, 100, 100, 0, 0}, std::make_shared<const PageScene>(scene)}},
                          std::nullopt, true, cache, Affine::scale(1, 1), 100, 100);
    const auto at = [&](int x, int y) {
        return pixmap.pixels[(static_cast<std::size_t>(y) * 100 + x) * 4 + 1];
    };
    EXPECT_EQ(at(10, 10), 0);  // black: green 0
    EXPECT_EQ(at(50, 60), 0);  // red stroke: green 0
    EXPECT_EQ(pixmap.pixels[(60 * 100 + 50) * 4], 255);
}

}  // namespace
}  // namespace layout::scene
