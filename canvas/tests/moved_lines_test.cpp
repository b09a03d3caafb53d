#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <tbb/task_arena.h>

#include "base/part_times.hpp"
#include "canvas/pool/scene_changes.hpp"
#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/tests/canvas_harness.hpp"
#include "canvas/tests/template_page.hpp"
#include "canvas/view/tile_jobs.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas {
namespace {

using geometry::Rect;
using layout::scene::GlyphRunNode;
using layout::scene::PageScene;
using layout::scene::SceneNode;
using layout::scene::TileSource;

const std::vector<Rect> everywhere{{-1e6, -1e6, 1e6, 1e6}};

// A line of real glyphs from the built-in template's first page.
std::optional<GlyphRunNode> a_line(const std::vector<SceneNode>& nodes) {
    for (const SceneNode& node : nodes) {
        if (const auto* run = std::get_if<GlyphRunNode>(&node); run && run->glyphs.size() >= 8) return *run;
        if (const auto* group = std::get_if<layout::scene::GroupNode>(&node))
            if (auto found = a_line(group->children)) return found;
    }
    return std::nullopt;
}

// The line set on baseline `y`, moved `dx` across so that no two lines are alike.
SceneNode line_at(GlyphRunNode line, double dx, double y) {
    for (auto& glyph : line.glyphs) {
        glyph.x = static_cast<float>(50.0 + dx + (glyph.x - line.glyphs.front().x));
        glyph.y = static_cast<float>(y);
    }
    line.transform = {};
    return line;
}

// A page beside the first, drawn when first asked, with a bar on the pasteboard over the first one's lines.
layout::scene::SharedPageSceneCell page_beside() {
    PageScene outline;
    outline.width = 600;
    outline.height = 800;
    outline.bleed_box = {0, 0, 600, 800};
    PageScene scene = outline;
    layout::scene::PathNode bar;
    bar.path = {geometry::MoveTo{{-550, 200}}, geometry::LineTo{{-500, 200}}, geometry::LineTo{{-500, 300}},
                geometry::LineTo{{-550, 300}}, geometry::ClosePath{}};
    bar.fill = layout::scene::SolidPaint{};
    scene.nodes.push_back(bar);
    return std::make_shared<const layout::scene::PageSceneCell>(outline, [scene] { return scene; });
}

// A page not drawn yet, with a line far down it.
layout::scene::SharedPageSceneCell page_below(const GlyphRunNode& line) {
    PageScene outline;
    outline.width = 600;
    outline.height = 800;
    outline.bleed_box = {0, 0, 600, 800};
    PageScene scene = outline;
    scene.nodes.push_back(line_at(line, 0.0, 700.0));
    return std::make_shared<const layout::scene::PageSceneCell>(outline, [scene] { return scene; });
}

// A page of lines `step` apart and a footer close below them; with `moved`, a line comes in as the fifth
// and the lines after it are `moved` lower, the last one pushed off the page. With `beside`, that page
// stands to its right; `below` stands 2,400 points under it, its reach until drawn over the lower lines.
std::shared_ptr<const TileSource> page_of_lines(const GlyphRunNode& line, double step, double page_y,
                                                std::optional<double> moved,
                                                std::shared_ptr<layout::scene::RasterCache> cache,
                                                const layout::scene::SharedPageSceneCell& beside = nullptr,
                                                const layout::scene::SharedPageSceneCell& below = nullptr) {
    PageScene page;
    page.width = 600;
    page.height = 800;
    page.bleed_box = {0, 0, 600, 800};
    constexpr int kLines = 40;
    for (int k = 0; k < kLines; ++k) {
        const double y = 60.0 + k * step;
        if (moved && k == 4) page.nodes.push_back(line_at(line, 200.0, y));
        if (moved && k == kLines - 1) continue;
        page.nodes.push_back(line_at(line, k, moved && k >= 4 ? y + *moved : y));
    }
    page.nodes.push_back(line_at(line, 100.0, 60.0 + kLines * step + 12.0));
    auto scene = std::make_shared<const PageScene>(std::move(page));
    auto source = std::make_shared<TileSource>();
    source->pages.push_back({{0, page_y, 600, 800, 0, 0}, scene});
    if (beside) source->pages.push_back({{700, page_y, 600, 800, 1, 1}, nullptr, beside});
    if (below) source->pages.push_back({{0, page_y + 2400, 600, 800, 2, 2}, nullptr, below});
    source->cache = std::move(cache);
    return source;
}

// What a repair draws into: a fresh buffer, one stale in a box, or one made ready holding the earlier
// rendering before the frame.
enum class Buffer { fresh, stale, made_ready };

// The frame's ways of waiting for a repair, each into every kind of buffer.
const std::pair<layout::scene::RepairWait, Buffer> frame_repairs[] = {
    {layout::scene::RepairWait::alone, Buffer::fresh},
    {layout::scene::RepairWait::beside_others, Buffer::fresh},
    {layout::scene::RepairWait::alone, Buffer::stale},
    {layout::scene::RepairWait::beside_others, Buffer::stale},
    {layout::scene::RepairWait::alone, Buffer::made_ready},
    {layout::scene::RepairWait::beside_others, Buffer::made_ready}};

// A tile repaired in view from the buffer made ready for it, holding its earlier rendering.
std::optional<layout::scene::TilePixels> redraw_made_ready(const std::shared_ptr<const TileSource>& after,
                                                           const pool::TileRepairs& repairs,
                                                           const pool::TileRequest& request,
                                                           layout::scene::RepairWait wait) {
    auto buffers = std::make_shared<pool::TileBuffers>();
    const pool::RepairingTileRenderer repairing(std::make_shared<const pool::SourceTileRenderer>(after),
                                                repairs, buffers);
    const TileImage bases[] = {repairs.at(request.key).image};
    EXPECT_EQ(buffers->plan_ready(bases), 1u);
    buffers->make_one_ready();
    const pool::TileBuffers::ViewRepair repair(*buffers);
    auto drawn = repairing.render_for_frame(request, wait);
    // It drew into the one made, or gave it back for the tile's next repair.
    EXPECT_EQ(buffers->bytes_kept(),
              drawn && drawn->same_as_base ? request.tile.size * request.tile.size * 4 : 0);
    return drawn;
}

// A tile repaired into a buffer that holds the earlier rendering but in a box of rows, fewer than the moved
// lines take, as one does after an earlier key's repair there.
std::optional<layout::scene::TilePixels> redraw_over_stale(
    const TileSource& after, const layout::scene::TileRequest& request, const std::vector<std::uint32_t>& old,
    const std::vector<Rect>& areas, const std::vector<layout::scene::MovedLines>& moved,
    layout::scene::RepairWait wait) {
    const Rect stale{40, 150, 470, 330};
    std::vector<std::uint32_t> held = old;
    for (std::uint32_t row = 150; row < 330; ++row)
        for (std::uint32_t col = 40; col < 470; ++col) held[row * 512 + col] = 0xFF00FF00u;
    std::vector<Rect> tile_areas;
    for (const Rect& area : areas) tile_areas.push_back(request.transform.apply(area).inflated(1.0));
    return layout::scene::redraw_canvas_tile(after, request, old, tile_areas, {}, {std::move(held), stale},
                                             wait, moved);
}

// A Return's repair, copying the lines it moved where it can, comes out as the new snapshot's whole
// rendering over every tile of the page at two levels: whole-pixel moves and fractional ones, lines
// across tile edges, a footer just below them, a page placed at no whole point; drawn for a frame alone or
// beside others, into a fresh buffer or one stale in a box. Lines within reach of a page not drawn yet are
// copied only over the view, which that page's reach misses, and it stays undrawn.
TEST(RepairingTileRenderer, CopiesMovedLinesAsAWholeRenderDrawsThem) {
    const auto template_page = testing::template_page_source();
    const auto line = a_line(template_page->pages.front().scene->nodes);
    ASSERT_TRUE(line);
    struct Case {
        double step, moved, page_y;
        bool beside;  // another page draws over the lines
        bool below = false;
    };
    const Case cases[] = {{13.0, 13.0, 0.0, false},       {12.5, 12.5, 0.0, false},
                          {12.0, 13.3, 0.0, false},       {13.0, 13.0, 1683.78, false},
                          {13.0, 26.0, 0.0, false},       {13.0, 13.0, 0.0, true},
                          {13.0, 13.0, 0.0, false, true}, {12.0, 13.3, 1683.78, false, true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.step) + " " + std::to_string(c.moved) + " " +
                                 std::to_string(c.page_y) + (c.beside ? " beside" : "") +
                                 (c.below ? " below" : "");
        const auto beside = c.beside ? page_beside() : nullptr;
        const auto below = c.below ? page_below(*line) : nullptr;
        const auto before =
            page_of_lines(*line, c.step, c.page_y, std::nullopt, template_page->cache, beside, below);
        const auto after =
            page_of_lines(*line, c.step, c.page_y, c.moved, template_page->cache, beside, below);
        const std::vector<Rect> view =
            c.below ? std::vector<Rect>{{0, c.page_y, 600, c.page_y + 300}} : everywhere;
        std::vector<layout::scene::MovedLines> moved;
        const auto areas = pool::changed_areas(*before, *after, view, &moved);
        ASSERT_TRUE(areas) << name;
        EXPECT_EQ(moved.empty(), c.beside) << name;
        if (c.below) {
            EXPECT_FALSE(below->drawn()) << name;
            for (const auto& lines : moved) EXPECT_LE(lines.to.y1, c.page_y + 300) << name;
        }
        for (const std::int32_t level : {0, 1}) {
            const double s = std::ldexp(1.0, level);
            for (std::int32_t y = std::floor(c.page_y * s / 512); y <= std::floor((c.page_y + 800) * s / 512);
                 ++y)
                for (std::int32_t x = 0; x <= std::floor(600 * s / 512); ++x) {
                    const TileKey key{level, 0, x, y};
                    const auto old =
                        pool::SourceTileRenderer(before).render(pool::tile_request(key, 1, 512), {});
                    ASSERT_TRUE(old);
                    pool::TileRepairs repairs;
                    repairs[key] = {std::make_shared<gui::Image>(gui::Image{512, 512, old->pixels}), *areas,
                                    moved};
                    const pool::RepairingTileRenderer repairing(
                        std::make_shared<const pool::SourceTileRenderer>(after), repairs);
                    const auto request = pool::tile_request(key, 2, 512);
                    const auto whole = pool::SourceTileRenderer(after).render(request, {});
                    const auto redrawn = repairing.render(request, {});
                    ASSERT_TRUE(whole && redrawn);
                    const std::string tile = name + " tile " + std::to_string(level) + " " +
                                             std::to_string(x) + " " + std::to_string(y);
                    for (const auto& [wait, buffer] : frame_repairs) {
                        SCOPED_TRACE(tile +
                                     (wait == layout::scene::RepairWait::alone ? " alone" : " beside") +
                                     (buffer == Buffer::fresh   ? " fresh buffer"
                                      : buffer == Buffer::stale ? " stale buffer"
                                                                : " buffer made ready"));
                        const auto drawn =
                            buffer == Buffer::stale
                                ? redraw_over_stale(*after, request.tile, old->pixels, *areas, moved, wait)
                            : buffer == Buffer::made_ready ? redraw_made_ready(after, repairs, request, wait)
                                                           : repairing.render_for_frame(request, wait);
                        ASSERT_TRUE(drawn);
                        EXPECT_EQ(drawn->same_as_base, redrawn->same_as_base);
                        if (!drawn->same_as_base) {
                            EXPECT_EQ(drawn->pixels, whole->pixels);
                        }
                    }
                    if (redrawn->same_as_base) {
                        EXPECT_EQ(whole->pixels, old->pixels) << tile;
                        continue;
                    }
                    EXPECT_EQ(redrawn->pixels, whole->pixels) << tile;
                    std::uint32_t y0 = 512, y1 = 0;
                    for (std::uint32_t row = 0; row < 512; ++row)
                        for (std::uint32_t col = 0; col < 512; ++col)
                            if (whole->pixels[row * 512 + col] != old->pixels[row * 512 + col]) {
                                y0 = std::min(y0, row);
                                y1 = std::max(y1, row + 1);
                            }
                    ASSERT_TRUE(redrawn->redrawn_rows) << tile;
                    EXPECT_EQ(*redrawn->redrawn_rows, std::pair(y0, y1)) << tile;
                }
        }
    }
}

// A page of lines 13 points apart, far longer than a tile; `after`, a Return at its top: a line comes in
// first and every other is one line lower, the last pushed off unless `all_kept`.
std::shared_ptr<const TileSource> long_page_of_lines(const GlyphRunNode& line, double page_y, bool after,
                                                     bool all_kept,
                                                     std::shared_ptr<layout::scene::RasterCache> cache) {
    PageScene page;
    page.width = 600;
    page.height = 1600;
    page.bleed_box = {0, 0, 600, 1600};
    constexpr int kLines = 100;
    if (after) page.nodes.push_back(line_at(line, 3.5, 60.0));
    for (int k = 0; k < (after && !all_kept ? kLines - 1 : kLines); ++k)
        page.nodes.push_back(line_at(line, k % 7, 60.0 + (after ? k + 1 : k) * 13.0));
    auto source = std::make_shared<TileSource>();
    source->cache = std::move(cache);
    source->pages.push_back(
        {{0, page_y, 600, 1600, 0, 0}, std::make_shared<const PageScene>(std::move(page))});
    return source;
}

// The earlier renderings a repair of the tile at `key` starts from: its own, and its neighbour's on the
// side the lines moved from when `with_neighbour`.
pool::TileRepair repair_from(const TileSource& before, const TileKey& key, bool up, bool with_neighbour,
                             std::vector<Rect> areas, std::vector<layout::scene::MovedLines> moved) {
    const auto earlier = [&](std::int32_t dy) {
        const auto drawn = pool::SourceTileRenderer(std::make_shared<const TileSource>(before))
                               .render(pool::tile_request({key.level, 0, key.x, key.y + dy}, 1, 512), {});
        return std::make_shared<gui::Image>(gui::Image{512, 512, drawn->pixels});
    };
    pool::TileRepair repair{earlier(0), std::move(areas), std::move(moved)};
    if (with_neighbour) (up ? repair.below : repair.above) = earlier(up ? 1 : -1);
    return repair;
}

// A tile holding only lines a Return moved is copied from earlier renderings to the edges of the areas that
// changed, not a column beside the lines drawn again, and comes out as a whole render draws it: it draws
// only the rows at its edge that the tile beside held, unless given that tile's rendering too. Lines moved
// down and up, at one pixel a point and two, on a page placed at a whole point or not, with the changes
// found glyph by glyph (as many lines on each side) or run by run.
TEST(RepairingTileRenderer, ATileOfMovedLinesIsCopiedToTheEdgesOfItsAreas) {
    const auto template_page = testing::template_page_source();
    const auto line = a_line(template_page->pages.front().scene->nodes);
    ASSERT_TRUE(line);
    for (const bool up : {false, true})
        for (const bool all_kept : {false, true})
            for (const double page_y : {0.0, 1683.78}) {
                const std::string name =
                    std::to_string(page_y) + (up ? " up" : " down") + (all_kept ? " all kept" : "");
                auto before = long_page_of_lines(*line, page_y, false, all_kept, template_page->cache);
                auto after = long_page_of_lines(*line, page_y, true, all_kept, template_page->cache);
                if (up) std::swap(before, after);
                std::vector<layout::scene::MovedLines> moved;
                const auto areas = pool::changed_areas(*before, *after, everywhere, &moved);
                ASSERT_TRUE(areas && !moved.empty()) << name;
                int tiles = 0;
                for (const std::int32_t level : {0, 1}) {
                    const double s = std::ldexp(1.0, level);
                    // The tile rows between the line come in and the last.
                    for (auto y = std::int32_t(std::ceil((page_y + 120) * s / 512));
                         (y + 1) * 512 <= (page_y + 1300) * s; ++y)
                        for (std::int32_t x = 0; x <= std::floor(600 * s / 512); ++x)
                            for (const bool with_neighbour : {false, true}) {
                                const TileKey key{level, 0, x, y};
                                SCOPED_TRACE(name + " tile " + std::to_string(level) + " " +
                                             std::to_string(x) + " " + std::to_string(y) +
                                             (with_neighbour ? " with its neighbour" : ""));
                                pool::TileRepairs repairs;
                                repairs[key] = repair_from(*before, key, up, with_neighbour, *areas, moved);
                                const auto& old = repairs[key].image->pixels;
                                const pool::RepairingTileRenderer repairing(
                                    std::make_shared<const pool::SourceTileRenderer>(after), repairs);
                                const auto request = pool::tile_request(key, 2, 512);
                                // The areas as the repair takes them, cut to the rows the tile beside held.
                                std::vector<Rect> edge_rows;
                                for (const Rect& area : *areas) {
                                    const Rect box = request.tile.transform.apply(area).inflated(1.0);
                                    edge_rows.push_back({box.x0, std::max(box.y0, up ? 512 - 13.0 * s : 0.0),
                                                         box.x1, std::min(box.y1, up ? 512 : 13.0 * s)});
                                }
                                EXPECT_EQ(repairing.pixels_to_draw(request),
                                          with_neighbour
                                              ? 0.0
                                              : layout::scene::redrawn_pixels(request.tile, edge_rows));
                                const auto whole = pool::SourceTileRenderer(after).render(request, {});
                                const auto redrawn = repairing.render(request, {});
                                ASSERT_TRUE(whole && redrawn);
                                EXPECT_EQ(redrawn->same_as_base ? old : redrawn->pixels, whole->pixels);
                                tiles += !redrawn->same_as_base;
                            }
                }
                EXPECT_GE(tiles, 8) << name;
            }
}

// A Return at twice the size changes more pixels of the tiles in view than a frame on two cores draws
// itself, but nearly all of them are lines it copies from the tiles' earlier renderings: the frame after it
// repairs every tile in view, as a whole render draws them, and leaves none to a job and a second frame.
TEST(RepairInFrame, ACopiedReturnIsRepairedInTheFrameWhateverItsChangedPixels) {
    const auto template_page = testing::template_page_source();
    const auto line = a_line(template_page->pages.front().scene->nodes);
    ASSERT_TRUE(line);
    const auto before = page_of_lines(*line, 13.0, 0.0, std::nullopt, template_page->cache);
    const auto after = page_of_lines(*line, 13.0, 0.0, 13.0, template_page->cache);
    testing::RecordingPool recording;
    testing::CanvasHarness h(&recording);
    h.with([](view::TileCanvas& c, auto&) { c.viewport.zoom = 2; });
    const auto install = [&](const std::shared_ptr<const TileSource>& source, std::uint64_t generation) {
        h.with([&](view::TileCanvas& c, auto& cx) {
            view::install_snapshot(c, cx, {-100, -100}, {700, 900},
                                   std::make_shared<const pool::SourceTileRenderer>(source), generation);
        });
    };
    install(before, 2);
    (void)h.frame();
    for (int round = 0; round < 100 && !recording.jobs.empty(); ++round) {
        recording.run_all();
        (void)h.frame();
    }
    ASSERT_TRUE(recording.jobs.empty());
    install(after, 3);
    // Two cores: the frame draws a tile's worth of pixels itself.
    tbb::task_arena two(2);
    view::TileFrame frame;
    base::PartTimes counted;
    base::thread_part_times() = &counted;
    two.execute([&] { frame = h.frame(); });
    base::thread_part_times() = nullptr;
    EXPECT_GT(counted.counts[std::size_t(base::Counted::pixels_repaired)], 512 * 512);
    EXPECT_TRUE(frame.complete);
    view::TileCanvas& canvas = const_cast<view::TileCanvas&>(h.canvas.read(h.kit.app));
    const view::FrameKeys keys = view::frame_keys(canvas);
    ASSERT_EQ(keys.level, 1);
    for (const TileKey& key : keys.visible) {
        EXPECT_FALSE(canvas.in_flight.contains(key)) << ::testing::PrintToString(key);
        const CacheEntry* entry = cache_lookup(canvas.cache, key);
        ASSERT_TRUE(entry && entry->generation == 3 && entry->image) << ::testing::PrintToString(key);
        const auto request = pool::tile_request(key, 3, canvas.tile_size);
        const auto whole = pool::SourceTileRenderer(after).render(request, {});
        ASSERT_TRUE(whole);
        EXPECT_EQ(entry->image->pixels, whole->pixels) << ::testing::PrintToString(key);
    }
}

// A column of pages after a Return on the first, each a cell not drawn yet: every page's lines one line
// lower, a line come in at its top and its last pushed on to the next. `draw_time` is how long each new
// page takes to draw, by page, so that they finish in another order than they are compared in.
std::shared_ptr<const TileSource> column_after_a_return(const GlyphRunNode& line, bool after,
                                                        std::shared_ptr<layout::scene::RasterCache> cache,
                                                        std::span<const int> draw_time = {}) {
    constexpr int kLines = 40;
    constexpr double kStep = 13.0;
    auto source = std::make_shared<TileSource>();
    for (std::uint64_t i = 0; i < 4; ++i) {
        PageScene outline;
        outline.width = 600;
        outline.height = 800;
        outline.bleed_box = {0, 0, 600, 800};
        PageScene scene = outline;
        const double dx = 45.0 * double(i);
        for (int k = 0; k < kLines; ++k) {
            if (after && k == kLines - 1) break;
            if (after && k == 0) scene.nodes.push_back(line_at(line, dx + 300.0, 60.0));
            scene.nodes.push_back(line_at(line, dx + k, 60.0 + (after ? k + 1 : k) * kStep));
        }
        const auto wait = std::chrono::microseconds(i < draw_time.size() ? draw_time[i] : 0);
        source->pages.push_back({{0, 848.0 * double(i), 600, 800, i, i},
                                 nullptr,
                                 std::make_shared<const layout::scene::PageSceneCell>(outline, [scene, wait] {
                                     std::this_thread::sleep_for(wait);
                                     return scene;
                                 })});
    }
    source->cache = std::move(cache);
    return source;
}

// The pages a Return compares over the view are drawn side by side, and each is compared as soon as it is
// drawn: whatever order they come in, one thread or many, the areas and the lines moved are those found
// drawing them one after another, and the page below the view is drawn or left alone alike.
TEST(ChangedAreas, PagesComparedAsTheyAreDrawnFindTheSameInAnyOrder) {
    const auto template_page = testing::template_page_source();
    const auto line = a_line(template_page->pages.front().scene->nodes);
    ASSERT_TRUE(line);
    const std::vector<Rect> view{{-50, 100, 650, 848.0 * 2 + 400}};
    struct Found {
        std::vector<Rect> areas;
        std::vector<layout::scene::MovedLines> moved;
        bool below_drawn = false;
    };
    const auto find = [&](std::span<const int> draw_time) {
        const auto before = column_after_a_return(*line, false, template_page->cache, draw_time);
        const auto after = column_after_a_return(*line, true, template_page->cache, draw_time);
        Found found;
        found.areas = pool::changed_areas(*before, *after, view, &found.moved).value_or(std::vector<Rect>{});
        found.below_drawn = after->pages.back().cell->drawn();
        return found;
    };
    Found one_by_one;
    tbb::task_arena(1).execute([&] { one_by_one = find({}); });
    ASSERT_FALSE(one_by_one.areas.empty());
    ASSERT_FALSE(one_by_one.moved.empty());
    const int draw_times[][4] = {{0, 0, 0, 0}, {3000, 0, 0, 0}, {0, 3000, 1500, 0}, {0, 0, 3000, 0}};
    for (const auto& draw_time : draw_times) {
        const Found side_by_side = find(draw_time);
        const std::string name = std::to_string(draw_time[0]) + " " + std::to_string(draw_time[1]) + " " +
                                 std::to_string(draw_time[2]);
        EXPECT_EQ(side_by_side.areas, one_by_one.areas) << name;
        EXPECT_EQ(side_by_side.below_drawn, one_by_one.below_drawn) << name;
        ASSERT_EQ(side_by_side.moved.size(), one_by_one.moved.size()) << name;
        for (std::size_t i = 0; i < one_by_one.moved.size(); ++i) {
            const auto& a = side_by_side.moved[i];
            const auto& b = one_by_one.moved[i];
            EXPECT_TRUE(a.to == b.to && a.dy == b.dy && a.placement.x == b.placement.x &&
                        a.placement.y == b.placement.y && a.transform == b.transform &&
                        a.baselines == b.baselines && a.largest_em == b.largest_em)
                << name << " lines " << i;
        }
    }
}

}  // namespace
}  // namespace canvas
