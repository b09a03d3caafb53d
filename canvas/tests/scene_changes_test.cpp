#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "canvas/pool/scene_changes.hpp"
#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/tests/template_page.hpp"
#include "canvas/view/tile_changes.hpp"

namespace canvas {
namespace {

using geometry::Rect;
using layout::scene::PageScene;
using layout::scene::PlacedPage;
using layout::scene::SceneNode;
using layout::scene::TileSource;

SceneNode box(double x0, double y0, double x1, double y1) {
    layout::scene::PathNode node;
    node.path = {geometry::MoveTo{{x0, y0}}, geometry::LineTo{{x1, y0}}, geometry::LineTo{{x1, y1}},
                 geometry::LineTo{{x0, y1}}, geometry::ClosePath{}};
    node.fill = layout::scene::SolidPaint{};
    return node;
}

SceneNode group(std::vector<SceneNode> children) {
    layout::scene::GroupNode node;
    node.children = std::move(children);
    return node;
}

// A page of 1000 × 800 points without bleed, drawn when first asked.
layout::scene::SharedPageSceneCell cell(std::vector<SceneNode> nodes) {
    PageScene outline;
    outline.width = 1000;
    outline.height = 800;
    outline.bleed_box = {0, 0, 1000, 800};
    PageScene scene = outline;
    scene.nodes = std::move(nodes);
    return std::make_shared<const layout::scene::PageSceneCell>(outline, [scene] { return scene; });
}

PlacedPage placed(layout::scene::SharedPageSceneCell page, double x = 0, std::uint64_t index = 0) {
    return {{x, 0, 1000, 800, index, index}, nullptr, std::move(page)};
}

TileSource source(std::vector<PlacedPage> pages) {
    TileSource out;
    out.pages = std::move(pages);
    return out;
}

const std::vector<Rect> everywhere{{-1e6, -1e6, 1e6, 1e6}};

bool covers(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas)
        if (a.x0 <= r.x0 && a.y0 <= r.y0 && a.x1 >= r.x1 && a.y1 >= r.y1) return true;
    return false;
}

bool meets(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas)
        if (a.intersects(r)) return true;
    return false;
}

TEST(ChangedAreas, CoverWhatChangedAndLeaveTheRest) {
    const std::vector<Rect> near{{-100, -100, 1100, 900}};
    const auto one = cell({box(10, 10, 100, 100), box(600, 600, 700, 700)});
    const auto other_page = cell({box(10, 10, 100, 100)});
    struct Case {
        const char* name;
        TileSource before, after;
        std::vector<Rect> changed;    // each inside one area
        std::vector<Rect> unchanged;  // none meets an area
    };
    const Case cases[] = {
        {"the same cell", source({placed(one)}), source({placed(one)}), {}, {{-5000, -5000, 5000, 5000}}},
        {"a new cell drawing the same",
         source({placed(one)}),
         source({placed(cell({box(10, 10, 100, 100), box(600, 600, 700, 700)}))}),
         {},
         {{-5000, -5000, 5000, 5000}}},
        {"one node moved",
         source({placed(one)}),
         source({placed(cell({box(10, 10, 100, 100), box(650, 600, 750, 700)}))}),
         {{600, 600, 700, 700}, {650, 600, 750, 700}},
         {{0, 0, 500, 500}, {800, 0, 1000, 500}}},
        {"a node added inside a group",
         source({placed(cell({group({box(10, 10, 100, 100)})}))}),
         source({placed(cell({group({box(10, 10, 100, 100), box(300, 300, 400, 400)})}))}),
         {{300, 300, 400, 400}},
         {{0, 0, 200, 200}}},
        {"a node removed",
         source({placed(one)}),
         source({placed(cell({box(10, 10, 100, 100)}))}),
         {{600, 600, 700, 700}},
         {{0, 0, 500, 500}}},
        {"a page moved counts where it was and where it is",
         source({placed(one), placed(other_page, 1200, 1)}),
         source({placed(one), placed(other_page, 5000, 1)}),
         {{1200, 0, 2200, 800}, {5000, 0, 6000, 800}},
         {}},
        {"a page added",
         source({placed(one)}),
         source({placed(one), placed(other_page, 1200, 1)}),
         {{1200, 0, 2200, 800}},
         {}},
        {"a changed page out of reach counts whole",
         source({placed(one), placed(other_page, 9000, 1)}),
         source({placed(one), placed(cell({box(10, 10, 20, 20)}), 9000, 1)}),
         {{9000, 0, 10000, 800}},
         {{0, 0, 1000, 800}}},
        // Drawn to be compared, its scenes reach no further than their page: neither is compared.
        {"a changed page beside the view drawing away from it counts whole",
         source({placed(one), placed(cell({box(10, 10, 20, 20)}), 1200, 1)}),
         source({placed(one), placed(cell({box(30, 10, 40, 20)}), 1200, 1)}),
         {{1200, 0, 2200, 800}},
         {{0, 0, 1100, 800}}},
        {"a node hanging from a page beside the view into it is compared",
         source({placed(one), placed(cell({box(-200, 10, -150, 20)}), 1200, 1)}),
         source({placed(one), placed(cell({box(-200, 30, -150, 40)}), 1200, 1)}),
         {{1000, 10, 1050, 20}, {1000, 30, 1050, 40}},
         {{0, 0, 900, 800}, {1060, 0, 1100, 800}}},
    };
    for (const Case& c : cases) {
        const auto areas = pool::changed_areas(c.before, c.after, near);
        ASSERT_TRUE(areas) << c.name;
        for (const Rect& r : c.changed) EXPECT_TRUE(covers(*areas, r)) << c.name;
        for (const Rect& r : c.unchanged) EXPECT_FALSE(meets(*areas, r)) << c.name;
    }
}

// Many pages changed far off, as a long story laid out in the background changes them, and one node in
// view: the areas in view stay the node's, however many boxes there are.
TEST(ChangedAreas, ManyChangesFarOffLeaveTheViewToItsOwn) {
    const std::vector<Rect> near{{-100, -100, 1100, 900}};
    std::vector<PlacedPage> before{placed(cell({box(10, 10, 100, 100), box(600, 600, 700, 700)}))};
    std::vector<PlacedPage> after{placed(cell({box(10, 10, 100, 100), box(650, 600, 750, 700)}))};
    for (std::uint64_t i = 1; i <= 100; ++i) {
        const double y = 10000.0 + 900.0 * double(i) + (i > 50 ? 20000.0 : 0.0);
        before.push_back({{0, y, 1000, 800, i, i}, nullptr, cell({box(10, 10, 20, 20)})});
        after.push_back({{0, y, 1000, 800, i, i}, nullptr, cell({box(30, 10, 40, 20)})});
    }
    const auto areas = pool::changed_areas(source(before), source(after), near);
    ASSERT_TRUE(areas);
    // Pages in a row make one box, however many there are: the node's two and one a row of pages.
    EXPECT_LE(areas->size(), 4u);
    EXPECT_TRUE(covers(*areas, {600, 600, 700, 700}));
    EXPECT_TRUE(covers(*areas, {650, 600, 750, 700}));
    EXPECT_FALSE(meets(*areas, {0, 0, 500, 500}));
    for (std::size_t i = 1; i < before.size(); ++i) {
        const auto& p = before[i].placement;
        EXPECT_TRUE(covers(*areas, {p.x, p.y, p.x + p.width, p.y + p.height})) << "page " << i;
    }
}

// A page in view with more changed lines than boxes are kept, and pages beside it that changed whole: the
// lines' boxes are joined among themselves, never with the pages' reach, which would take in the view.
TEST(ChangedAreas, ManyChangedLinesAreJoinedApartFromThePagesBesideThem) {
    const std::vector<Rect> over{{-100, -100, 1100, 900}};
    std::vector<SceneNode> lines_before, lines_after;
    for (int k = 0; k < 100; ++k) {
        lines_before.push_back(box(10, 8.0 * k, 900, 8.0 * k + 2));
        lines_after.push_back(box(10, 8.0 * k + 4, 900, 8.0 * k + 6));
    }
    std::vector<PlacedPage> before{placed(cell(lines_before))};
    std::vector<PlacedPage> after{placed(cell(lines_after))};
    for (std::uint64_t i = 1; i <= 3; ++i) {
        const double x = 3000.0 + 1200.0 * double(i);
        before.push_back(placed(cell({box(10, 10, 20, 20)}), x, i));
        after.push_back(placed(cell({box(30, 10, 40, 20)}), x, i));
    }
    const auto areas = pool::changed_areas(source(before), source(after), over);
    ASSERT_TRUE(areas);
    EXPECT_LE(areas->size(), 65u);
    for (int k = 0; k < 100; k += 9) EXPECT_TRUE(meets(*areas, {20, 8.0 * k + 4, 30, 8.0 * k + 6})) << k;
    // Right of the lines, in view, nothing changed.
    EXPECT_FALSE(meets(*areas, {920, 0, 1000, 800}));
    for (std::size_t i = 1; i < before.size(); ++i) {
        const auto& p = before[i].placement;
        EXPECT_TRUE(covers(*areas, {p.x, p.y, p.x + p.width, p.y + p.height})) << "page " << i;
    }
}

// Pages in a row, each changed: only the one that may draw over the boxes given is drawn to be compared.
// The others count whole, and their reach is not joined into one box across the page compared.
TEST(ChangedAreas, ComparesOnlyThePagesThatMayDrawOverTheBoxes) {
    const std::vector<Rect> over{{5000, 0, 5300, 300}, {5700, 500, 6000, 800}};
    std::vector<PlacedPage> before, after;
    for (std::uint64_t i = 0; i < 3; ++i) {
        const double x = 6000.0 * double(i) - 1000.0;
        before.push_back(placed(cell({box(10, 10, 100, 100)}), x, i));
        (void)before.back().cell->scene();
        after.push_back(placed(cell({box(10, 10, 100, 100), box(300, 300, 400, 400)}), x, i));
    }
    // The middle page draws as before.
    after[1].cell = cell({box(10, 10, 100, 100)});
    const auto areas = pool::changed_areas(source(before), source(after), over);
    ASSERT_TRUE(areas);
    EXPECT_FALSE(after[0].cell->drawn());
    EXPECT_TRUE(after[1].cell->drawn());
    EXPECT_FALSE(after[2].cell->drawn());
    EXPECT_FALSE(meets(*areas, {5000, 0, 6000, 800}));
    EXPECT_TRUE(covers(*areas, {-3000, -2000, 2000, 2800}));
    EXPECT_TRUE(covers(*areas, {9000, -2000, 14000, 2800}));
}

// A Return changes every page after it: the pages near the view are each drawn anew to be compared, and
// are drawn side by side. Each new page's drawing waits, up to a deadline, for another one to be drawing.
TEST(ChangedAreas, DrawsTheScenesItComparesSideBySide) {
    if (tbb::this_task_arena::max_concurrency() < 2) GTEST_SKIP() << "one thread only";
    std::atomic<int> drawing{0};
    std::atomic<bool> together{false};
    const auto waiting_cell = [&](std::vector<SceneNode> nodes) {
        PageScene outline;
        outline.width = 1000;
        outline.height = 800;
        outline.bleed_box = {0, 0, 1000, 800};
        PageScene scene = outline;
        scene.nodes = std::move(nodes);
        return std::make_shared<const layout::scene::PageSceneCell>(outline, [&, scene] {
            ++drawing;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (drawing < 2 && !together && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            if (drawing >= 2) together = true;
            --drawing;
            return scene;
        });
    };
    std::vector<PlacedPage> before, after;
    for (std::uint64_t i = 0; i < 4; ++i) {
        const double x = 1200.0 * double(i);
        before.push_back(placed(cell({box(10, 10, 100, 100)}), x, i));
        (void)before.back().cell->scene();
        after.push_back(placed(waiting_cell({box(10, 10, 100, 100), box(300, 300, 400, 400)}), x, i));
    }
    const std::vector<Rect> over{{-100, -100, 4700, 900}};
    const auto areas = pool::changed_areas(source(before), source(after), over);
    ASSERT_TRUE(areas);
    EXPECT_TRUE(together);
    for (std::uint64_t i = 0; i < 4; ++i) {
        const double x = 1200.0 * double(i);
        EXPECT_TRUE(covers(*areas, {x + 300, 300, x + 400, 400})) << "page " << i;
        EXPECT_FALSE(meets(*areas, {x, 0, x + 200, 200})) << "page " << i;
    }
}

// While the snapshot is made, the new pages it will compare start drawing on other threads, all but the
// first, which the caller draws itself; a page whose reach misses the boxes is left alone.
TEST(StartDrawingCompared, DrawsAllButTheFirstPageOverTheBoxesElsewhere) {
    if (tbb::this_task_arena::max_concurrency() < 2) GTEST_SKIP() << "one thread only";
    std::vector<PlacedPage> before;
    base::CowVector<layout::scene::SharedPageSceneCell> cells;
    std::vector<std::thread::id> drawn_on(4);
    for (std::uint64_t i = 0; i < 4; ++i) {
        before.push_back(placed(cell({box(10, 10, 100, 100)}), i < 3 ? 1200.0 * double(i) : 9000.0, i));
        PageScene outline;
        outline.width = 1000;
        outline.height = 800;
        outline.bleed_box = {0, 0, 1000, 800};
        cells.push_back(
            std::make_shared<const layout::scene::PageSceneCell>(outline, [&drawn_on, i, outline] {
                drawn_on[i] = std::this_thread::get_id();
                return outline;
            }));
    }
    const std::vector<Rect> over{{0, 0, 3400, 800}};
    pool::start_drawing_compared(source(before), cells, over);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(cells[1]->drawn() && cells[2]->drawn()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const std::size_t i : {1, 2}) {
        ASSERT_TRUE(cells[i]->drawn()) << i;
        EXPECT_NE(drawn_on[i], std::this_thread::get_id()) << i;
    }
    EXPECT_FALSE(cells[0]->drawn());
    EXPECT_FALSE(cells[3]->drawn());
}

// A column of pages as the canvas holds them after a Return on page `from`: every later page in a new
// cell, the list cut there and filled again. The chunks' bounds let the later pages count as one run;
// the areas must be the very ones found page by page.
TEST(ChangedAreas, APageRunFoundFromTheChunksBoundsCountsAsPageByPage) {
    const auto column_page = [](std::uint64_t i, double dx) -> PlacedPage {
        return {{0, 848.0 * double(i), 1000, 800, i, i}, nullptr, cell({box(10 + dx, 10, 100 + dx, 20)})};
    };
    struct Case {
        const char* name;
        std::size_t from;           // the first page in a new cell
        std::size_t pages_after;    // the pages the later snapshot has
        std::size_t kept = 999;     // a later page left in its cell
        std::size_t no_cell = 999;  // a later page without a cell
        Rect over{-100, -100, 1100, 1800};
        bool preview = false;
    };
    const Case cases[] = {
        {"a Return on the second page", 1, 120},
        {"a Return far down", 70, 120},
        {"pages added", 3, 131},
        {"pages taken away", 3, 97},
        {"a later page kept", 3, 120, 60},
        {"the last page kept", 3, 120, 119},
        {"a later page with no cell", 3, 120, 999, 80},
        {"the view far down", 3, 120, 999, 999, {-100, 848.0 * 90, 1100, 848.0 * 92}},
        {"no view", 3, 120, 999, 999, {}},
        {"preview", 3, 120, 999, 999, {-100, -100, 1100, 1800}, true},
    };
    for (const Case& c : cases) {
        TileSource before;
        for (std::uint64_t i = 0; i < 120; ++i) before.pages.push_back(column_page(i, 0));
        TileSource after;
        after.pages = before.pages;
        after.pages.erase(after.pages.begin() + static_cast<std::ptrdiff_t>(c.from), after.pages.end());
        for (std::uint64_t i = c.from; i < c.pages_after; ++i)
            after.pages.push_back(i == c.kept ? before.pages[i] : column_page(i, 5));
        if (c.no_cell < c.pages_after) after.pages.make_mut(c.no_cell).cell = nullptr;
        before.preview = after.preview = c.preview;
        const std::vector<Rect> over = c.over == Rect{} ? std::vector<Rect>{} : std::vector<Rect>{c.over};
        const auto page_by_page = pool::changed_areas(before, after, over);
        before.bounds = layout::scene::bounds_of_pages(before.pages);
        after.bounds = layout::scene::bounds_of_pages(after.pages);
        const auto by_chunks = pool::changed_areas(before, after, over);
        ASSERT_TRUE(page_by_page && by_chunks) << c.name;
        EXPECT_EQ(*by_chunks, *page_by_page) << c.name;
    }
}

TEST(ChangedAreas, ANewPasteboardOrPreviewChangesEverything) {
    const auto page = cell({box(10, 10, 100, 100)});
    const TileSource before = source({placed(page)});
    TileSource pasteboard = before;
    pasteboard.pasteboard = {0, 0, 0};
    TileSource preview = before;
    preview.preview = true;
    EXPECT_FALSE(pool::changed_areas(before, pasteboard, {}));
    EXPECT_FALSE(pool::changed_areas(before, preview, {}));
}

TEST(TilePlaneBox, IsTheTileSquareOnThePlane) {
    struct Case {
        TileKey key;
        Rect box;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 512, 512}},
        {{0, 0, -1, 2}, {-512, 1024, 0, 1536}},
        {{1, 0, 1, 0}, {256, 0, 512, 256}},
        {{-1, 0, 0, 0}, {0, 0, 1024, 1024}},
    };
    for (const Case& c : cases) {
        const Rect box = view::tile_plane_box(c.key, 512);
        EXPECT_DOUBLE_EQ(box.x0, c.box.x0);
        EXPECT_DOUBLE_EQ(box.y0, c.box.y0);
        EXPECT_DOUBLE_EQ(box.x1, c.box.x1);
        EXPECT_DOUBLE_EQ(box.y1, c.box.y1);
    }
}

TEST(KeepUnchangedTiles, MovesOnOnlyTilesOfTheLastGenerationAwayFromTheChange) {
    TileCache cache;
    InFlight in_flight;
    const TileKey over{0, 0, 0, 0}, away{0, 0, 3, 0}, older{0, 0, 4, 0}, rendering{0, 0, 5, 0};
    const std::pair<TileKey, std::uint64_t> cached[] = {{over, 7}, {away, 7}, {older, 6}};
    for (const auto& [key, generation] : cached)
        cache.entries[key] = CacheEntry{key, nullptr, generation, 0, 0};
    in_flight[rendering] = InFlightEntry{std::make_shared<std::atomic<bool>>(false), 1, 7};
    const std::vector<Rect> changed{{100, 100, 200, 200}};
    view::keep_unchanged_tiles(cache, in_flight, 7, 8, changed, 512);
    EXPECT_EQ(cache.entries.at(over).generation, 7u);
    EXPECT_EQ(cache.entries.at(away).generation, 8u);
    EXPECT_EQ(cache.entries.at(older).generation, 6u);
    EXPECT_EQ(in_flight.at(rendering).generation, 8u);
    // It finishes for the snapshot it was moved on to.
    insert_tile(cache, in_flight, {std::make_shared<const gui::Image>(), 1, 1, rendering, 7});
    EXPECT_EQ(cache.entries.at(rendering).generation, 8u);
    EXPECT_TRUE(in_flight.empty());
}

// Tiles over a change start from what they show; one left behind by several snapshots gathers their
// changes, as long as it still holds the image its repair started from.
TEST(TileRepairs, GatherTheChangesOfEverySnapshotSinceTheImage) {
    TileCache cache;
    const TileKey over{1, 0, 0, 0}, away{1, 0, 8, 8}, older{1, 0, 1, 0};  // (0, 0)–(256, 256) and so on
    const auto image = [] { return std::make_shared<const gui::Image>(gui::Image{512, 512, {}}); };
    cache.entries[over] = CacheEntry{over, image(), 3, 0, 0};
    cache.entries[away] = CacheEntry{away, image(), 3, 0, 0};
    cache.entries[older] = CacheEntry{older, image(), 2, 0, 0};
    const std::vector<Rect> first{{10, 10, 20, 20}, {300, 10, 310, 20}}, second{{50, 60, 70, 80}};
    const pool::TileRepairs one = view::tile_repairs(cache, nullptr, 3, first, 512);
    ASSERT_EQ(one.size(), 1u);  // the older tile has no way up and is drawn whole
    EXPECT_EQ(one.at(over).image, cache.entries.at(over).image);
    EXPECT_EQ(one.at(over).areas, (std::vector<Rect>{first[0]}));
    // The next snapshot: the tile still shows generation 3, the area it missed is added.
    const pool::TileRepairs two = view::tile_repairs(cache, &one, 4, second, 512);
    EXPECT_EQ(two.at(over).areas, (std::vector<Rect>{first[0], second[0]}));
    // Once its image was replaced by another rendering, the repair no longer holds.
    cache.entries[over].image = image();
    EXPECT_TRUE(view::tile_repairs(cache, &two, 5, {}, 512).empty());
}

// A tile drawn again only where a snapshot changed comes out as the new snapshot's whole rendering:
// nodes of a real page swapped, then one taken away, at two levels and over several tiles.
TEST(RepairingTileRenderer, DrawsTheChangedAreasAsAWholeRenderDoes) {
    const auto before = testing::template_page_source();
    const PageScene& page = *before->pages.front().scene;
    ASSERT_GE(page.nodes.size(), 3u);
    const auto with = [&](const std::function<void(PageScene&)>& change) {
        auto changed = std::make_shared<PageScene>(page);
        change(*changed);
        auto out = std::make_shared<TileSource>(*before);
        out->pages.make_mut_front().scene = changed;
        return std::shared_ptr<const TileSource>(out);
    };
    const std::shared_ptr<const TileSource> afters[] = {
        with([](PageScene& p) { std::swap(p.nodes[1], p.nodes[2]); }),
        with([](PageScene& p) { p.nodes.erase(p.nodes.begin() + 1); }),
    };
    const TileKey keys[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 0, 1}};
    std::size_t differ = 0;
    for (const auto& after : afters) {
        const auto areas = pool::changed_areas(*before, *after, everywhere);
        ASSERT_TRUE(areas);
        pool::TileRepairs repairs;
        std::vector<std::optional<layout::scene::TilePixels>> olds;
        for (const TileKey& key : keys) {
            auto old = pool::SourceTileRenderer(before).render(pool::tile_request(key, 1, 512), {});
            ASSERT_TRUE(old);
            auto image = std::make_shared<gui::Image>(gui::Image{512, 512, old->pixels});
            repairs[key] = {image, *areas};
            olds.push_back(std::move(old));
        }
        const pool::RepairingTileRenderer repairing(std::make_shared<const pool::SourceTileRenderer>(after),
                                                    repairs);
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            const auto request = pool::tile_request(keys[i], 2, 512);
            const auto whole = pool::SourceTileRenderer(after).render(request, {});
            const auto redrawn = repairing.render(request, {});
            ASSERT_TRUE(whole && redrawn);
            const std::string name = std::to_string(keys[i].level) + " " + std::to_string(keys[i].x) + " " +
                                     std::to_string(keys[i].y);
            // The box in which the new rendering differs from the earlier one, as [x0, x1) × [y0, y1).
            std::uint32_t x0 = 512, y0 = 512, x1 = 0, y1 = 0;
            for (std::uint32_t y = 0; y < 512; ++y)
                for (std::uint32_t x = 0; x < 512; ++x)
                    if (whole->pixels[y * 512 + x] != olds[i]->pixels[y * 512 + x]) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                    }
            // A tile the change left as it was says so and is not copied.
            EXPECT_EQ(redrawn->same_as_base, x0 >= x1) << name;
            if (redrawn->same_as_base) {
                EXPECT_TRUE(redrawn->pixels.empty()) << name;
                continue;
            }
            EXPECT_EQ(redrawn->pixels, whole->pixels) << name;
            // It says which box it drew differently, and no more: outside it, it is the earlier rendering.
            ASSERT_TRUE(redrawn->redrawn_rows && redrawn->redrawn_columns) << name;
            EXPECT_EQ(*redrawn->redrawn_rows, std::pair(y0, y1)) << name;
            EXPECT_EQ(*redrawn->redrawn_columns, std::pair(x0, x1)) << name;
            ++differ;
        }
    }
    EXPECT_GT(differ, 0u);  // the changes showed on some tile
}

// Once an image a tile was repaired from is let go of, the next repair of that tile draws into its
// buffer and copies only the pixels that differ since (through one repair or two): it still comes out as
// a whole render of the new snapshot.
TEST(RepairingTileRenderer, StartsFromTheBufferOfAnEarlierImage) {
    const auto first = testing::template_page_source();
    const PageScene& page = *first->pages.front().scene;
    ASSERT_GE(page.nodes.size(), 6u);
    const auto with = [&](const std::function<void(PageScene&)>& change) {
        auto changed = std::make_shared<PageScene>(page);
        change(*changed);
        auto out = std::make_shared<TileSource>(*first);
        out->pages.make_mut_front().scene = changed;
        return std::shared_ptr<const TileSource>(out);
    };
    const std::shared_ptr<const TileSource> sources[] = {
        first,
        // Nodes taken away one after another: each repair changes a place of its own.
        with([](PageScene& p) { p.nodes.erase(p.nodes.begin() + 1); }),
        with([](PageScene& p) {
            p.nodes.erase(p.nodes.begin() + 3);
            p.nodes.erase(p.nodes.begin() + 1);
        }),
        with([](PageScene& p) {
            p.nodes.erase(p.nodes.begin() + 5);
            p.nodes.erase(p.nodes.begin() + 3);
            p.nodes.erase(p.nodes.begin() + 1);
        }),
        first,
    };
    const TileKey key{0, 0, 0, 0};
    auto buffers = std::make_shared<pool::TileBuffers>();
    const pool::TileImageFactory factory(buffers);
    const auto whole = [&](std::size_t s) {
        return pool::SourceTileRenderer(sources[s]).render(pool::tile_request(key, s, 512), {});
    };
    // The tile of sources[s] repaired from `base`, the tile of sources[s − 1].
    const auto repaired = [&](const TileImage& base, std::size_t s) -> TileImage {
        const auto areas = pool::changed_areas(*sources[s - 1], *sources[s], everywhere);
        pool::TileRepairs repairs;
        repairs[key] = {base, *areas};
        const pool::RepairingTileRenderer repairing(
            std::make_shared<const pool::SourceTileRenderer>(sources[s]), repairs, buffers);
        auto pixels = repairing.render(pool::tile_request(key, s, 512), {});
        const auto expected = whole(s);
        EXPECT_TRUE(pixels && expected && !pixels->same_as_base) << s;
        if (!pixels || !expected || pixels->same_as_base) return nullptr;
        EXPECT_EQ(pixels->pixels, expected->pixels) << s;
        TileImage image = factory.make_image(std::move(*pixels), base).image;
        EXPECT_TRUE(image->redrawn) << s;
        return image;
    };
    auto zero = whole(0);
    ASSERT_TRUE(zero);
    TileImage a = factory.make_image(std::move(*zero)).image;
    TileImage b = repaired(a, 1);
    TileImage c = repaired(b, 2);
    ASSERT_TRUE(b && c);
    // Two repairs back: the buffer of `a` is brought up to `c` where `b` or `c` changed it.
    const std::uint32_t* a_pixels = a->pixels.data();
    a.reset();
    TileImage d = repaired(c, 3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pixels.data(), a_pixels);
    // One repair back.
    const std::uint32_t* c_pixels = c->pixels.data();
    b.reset();
    c.reset();
    const TileImage e = repaired(d, 4);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->pixels.data(), c_pixels);
    // A repair that leaves the tile as it was gives the buffer back still holding what it held, for the
    // tile's next repair to start from.
    const std::uint32_t* d_pixels = d->pixels.data();
    d.reset();
    for (const Rect& area : {Rect{0, 0, 20, 20}, everywhere.front()}) {
        pool::TileRepairs repairs;
        repairs[key] = {e, {area}};
        const pool::RepairingTileRenderer same(std::make_shared<const pool::SourceTileRenderer>(sources[4]),
                                               repairs, buffers);
        const auto kept = same.render(pool::tile_request(key, 5, 512), {});
        ASSERT_TRUE(kept && kept->same_as_base);
        EXPECT_TRUE(kept->pixels.empty());
        auto earlier = buffers->take_earlier(*e);
        ASSERT_TRUE(earlier);
        EXPECT_EQ(earlier->buffer.pixels.data(), d_pixels);
        buffers->give(std::move(earlier->buffer.pixels), std::move(earlier->held));
    }
    // A repair cancelled before it draws leaves that buffer for the tile's next repair.
    pool::TileRepairs repairs;
    repairs[key] = {e, everywhere};
    const pool::RepairingTileRenderer cancelled(std::make_shared<const pool::SourceTileRenderer>(first),
                                                repairs, buffers);
    EXPECT_FALSE(cancelled.render(pool::tile_request(key, 5, 512), [] { return true; }));
    const auto earlier = buffers->take_earlier(*e);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->buffer.pixels.data(), d_pixels);
}

}  // namespace
}  // namespace canvas
