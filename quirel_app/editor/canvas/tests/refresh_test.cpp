#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <tuple>

#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_job.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/preview.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using layout::scene::PagePlacement;
using layout::scene::PagesBounds;
using layout::scene::SharedPageSceneCell;
using layout::scene::TileSource;

std::tuple<double, double, double, double> fields(const ::canvas::ViewState& v) {
    return {v.pan_x, v.pan_y, v.zoom, v.rotation};
}

TEST(CanvasWorld, PlacementsGrownBy2000) {
    EXPECT_EQ(canvas_world_rect({}), (geometry::Rect{-2000, -2000, 2595, 2842}));
    const std::vector<PagePlacement> placements = {{-200, 348, 200, 300, 1, 1}, {0, 0, 100, 50, 0, 0}};
    EXPECT_EQ(canvas_world_rect(placements), (geometry::Rect{-2200, -2000, 2100, 2648}));
}

SharedPageSceneCell page_cell() {
    layout::scene::PageScene scene;
    scene.width = 200;
    scene.height = 300;
    scene.bleed_box = {0, 0, 200, 300};
    return std::make_shared<const layout::scene::PageSceneCell>(
        std::make_shared<const layout::scene::PageScene>(scene));
}

// `placed` placements down one column (the last of them may have no page).
layout::scene::PagePlacements down_column(std::size_t placed) {
    std::vector<PagePlacement> placements;
    for (std::uint64_t i = 0; i < placed; ++i) placements.push_back({0, double(i) * 348, 200, 300, i, i});
    return placements;
}

StepLayout column(const std::vector<SharedPageSceneCell>& cells, layout::scene::PagePlacements placements) {
    StepLayout layout;
    layout.page_scenes = cells;
    layout.placements = std::move(placements);
    return layout;
}

std::vector<std::tuple<PagePlacement, const void*, const void*>> pages_of(const TileSource& source) {
    std::vector<std::tuple<PagePlacement, const void*, const void*>> out;
    for (const auto& page : source.pages) out.emplace_back(page.placement, page.scene.get(), page.cell.get());
    return out;
}

// The pages point at their cells without holding them: each must be the cell the source holds at its index.
bool pages_show_held_cells(const TileSource& source) {
    return std::ranges::all_of(source.pages, [&](const auto& page) {
        return page.placement.page_index < source.cells.size() &&
               page.cell == source.cells[page.placement.page_index];
    });
}

bool same_bounds(const PagesBounds& a, const PagesBounds& b) {
    return a.chunk == b.chunk && a.placed == b.placed && a.reach == b.reach && a.draws == b.draws;
}

TEST(CanvasSnapshot, SharesEveryChunkOfPagesItDidNotChangeAndReadsAsAFreshOne) {
    using Cells = std::vector<SharedPageSceneCell>;
    struct Case {
        const char* name;
        std::function<StepLayout(Cells&)> step;
    };
    // Placements of one count are the very same list, as a step keeps them while the pages stay.
    std::map<std::size_t, layout::scene::PagePlacements> kept;
    const auto placed = [&](std::size_t count) {
        if (!kept.contains(count)) kept.emplace(count, down_column(count));
        return kept.at(count);
    };
    const auto as_placed = [&](Cells& cells) { return column(cells, placed(cells.size())); };
    Cells cells;
    for (int i = 0; i < 300; ++i) cells.push_back(page_cell());
    const std::vector<Case> cases{
        {"a page drawn anew",
         [&](Cells& c) {
             c[120] = page_cell();
             return as_placed(c);
         }},
        {"two pages trade places",
         [&](Cells& c) {
             std::swap(c[40], c[41]);
             return as_placed(c);
         }},
        {"a page added inside",
         [&](Cells& c) {
             c.insert(c.begin() + 250, page_cell());
             return as_placed(c);
         }},
        {"pages removed inside",
         [&](Cells& c) {
             c.erase(c.begin() + 60, c.begin() + 66);
             return as_placed(c);
         }},
        {"pages added at the end",
         [&](Cells& c) {
             for (int i = 0; i < 30; ++i) c.push_back(page_cell());
             return as_placed(c);
         }},
        {"the last pages removed",
         [&](Cells& c) {
             c.resize(200);
             return as_placed(c);
         }},
        {"a placement moved alone",
         [&](Cells& c) {
             StepLayout layout = as_placed(c);
             std::vector<PagePlacement> moved = layout.placements.to_vector();
             moved[77].x = 500;
             layout.placements = std::move(moved);
             return layout;
         }},
        {"the last placement without its page", [&](Cells& c) { return column(c, placed(c.size() + 1)); }},
        {"nothing changed", as_placed},
        {"a page drawn anew again",
         [&](Cells& c) {
             c[150] = page_cell();
             return as_placed(c);
         }},
    };
    const auto snapshot = [](const StepLayout& layout, const TileSource* last) {
        return canvas_snapshot(layout, nullptr, false, {1, 2, 3}, last);
    };
    TileSource last = snapshot(as_placed(cells), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepLayout layout = c.step(cells);
        const TileSource made = snapshot(layout, &last);
        EXPECT_EQ(pages_of(made), pages_of(snapshot(layout, nullptr)));
        EXPECT_TRUE(pages_show_held_cells(made));
        // Bounds taken over from the last snapshot are those of the very same chunk.
        const std::vector<PagesBounds> fresh = layout::scene::bounds_of_pages(made.pages);
        ASSERT_EQ(made.bounds.size(), fresh.size());
        for (std::size_t k = 0; k < fresh.size(); ++k)
            EXPECT_TRUE(same_bounds(made.bounds[k], fresh[k])) << k;
        const auto placed = layout::scene::placed_box(made);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->inflated(2000),
                  canvas_world_rect(std::vector(
                      layout.placements.begin(),
                      layout.placements.begin() + static_cast<std::ptrdiff_t>(made.pages.size()))));
        // A chunk holding the same pages at the same place as one of the last snapshot is that chunk.
        std::size_t shared = 0;
        for (std::size_t k = 0; k < made.pages.chunk_count(); ++k) {
            const auto chunk = made.pages.chunk(k);
            for (std::size_t j = 0; j < last.pages.chunk_count(); ++j) {
                const auto had = last.pages.chunk(j);
                if (last.pages.chunk_begin(j) != made.pages.chunk_begin(k) || had.size() != chunk.size())
                    continue;
                const bool same = std::ranges::equal(chunk, had, [](const auto& a, const auto& b) {
                    return a.placement == b.placement && a.cell == b.cell && a.scene == b.scene;
                });
                if (!same) continue;
                EXPECT_EQ(chunk.data(), had.data()) << "chunk " << k;
                ++shared;
            }
        }
        EXPECT_GT(shared, 0u);
        last = made;
    }
}

// After a Return every later page has a new cell, in chunks of its own: those pages are made afresh, and
// the chunks before them are still the last snapshot's.
TEST(CanvasSnapshot, PagesPastANewRunOfCellsReadAsAFreshOneAndTheOnesBeforeStayShared) {
    StepLayout before;
    for (int i = 0; i < 300; ++i) before.page_scenes.push_back(page_cell());
    before.placements = down_column(300);
    const auto snapshot = [](const StepLayout& layout, const TileSource* last) {
        return canvas_snapshot(layout, nullptr, false, {1, 2, 3}, last);
    };
    const TileSource last = snapshot(before, nullptr);
    for (const std::size_t from : {std::size_t{150}, std::size_t{0}, std::size_t{299}}) {
        SCOPED_TRACE(from);
        StepLayout after = before;
        after.page_scenes.erase(after.page_scenes.begin() + static_cast<std::ptrdiff_t>(from),
                                after.page_scenes.end());
        for (std::size_t page = from; page < 300; ++page) after.page_scenes.push_back(page_cell());
        const TileSource made = snapshot(after, &last);
        EXPECT_EQ(pages_of(made), pages_of(snapshot(after, nullptr)));
        EXPECT_TRUE(pages_show_held_cells(made));
        const std::vector<PagesBounds> fresh = layout::scene::bounds_of_pages(made.pages);
        ASSERT_EQ(made.bounds.size(), fresh.size());
        for (std::size_t k = 0; k < fresh.size(); ++k)
            EXPECT_TRUE(same_bounds(made.bounds[k], fresh[k])) << k;
        for (std::size_t k = 0; k + 1 < made.pages.chunk_count() && made.pages.chunk_begin(k + 1) <= from;
             ++k)
            EXPECT_EQ(made.pages.chunk(k).data(), last.pages.chunk(k).data()) << "chunk " << k;
    }
}

TEST(Pasteboard, ChannelsClampedAndRounded) {
    EXPECT_EQ(pasteboard_rgb8({0.5f, -1.0f, 2.0f, 1.0f}), (color_management::Rgb8{128, 0, 255}));
    EXPECT_EQ(pasteboard_rgb8({1.0f / 255.0f * 1.5f, 0.0f, 0.0f, 1.0f}).r, 2);  // 1.5 rounds away from zero
}

struct RefreshTest : editor::testing::EditorFixture {
    void SetUp() override {
        run([](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            fill_canvas_services(*services);
            e.services = services;
        });
    }
    const ::canvas::view::TileCanvas& canvas() { return read().canvas.read(h.app); }
};

TEST_F(RefreshTest, OneGenerationPerRefreshAndThePreviewWhileShown) {
    open();
    const std::uint64_t before = read().canvas_generation;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { refresh_canvas(e, w, cx); });
    EXPECT_EQ(read().canvas_generation, before + 1);
    EXPECT_EQ(canvas().generation, before + 1);
    ASSERT_TRUE(canvas().world);
    const auto source = [&] { return ::canvas::pool::source_renderer(canvas().renderer.get())->source(); };
    EXPECT_EQ(source().pages.size(), 3u);

    // A preview of one page is what the canvas shows until the view is restored.
    doc_format::DocumentState one_page = editor::testing::sample_state();
    one_page.layout.pages.resize(1);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        show_preview_state(e, std::move(one_page), w, cx);
        refresh_canvas(e, w, cx);
    });
    EXPECT_EQ(source().pages.size(), 1u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { restore_canvas_view(e, w, cx); });
    EXPECT_FALSE(read().transient);
    EXPECT_EQ(source().pages.size(), 3u);
}

// The buffers kept for the repairs of the next keys stay while keys come, and go a second after the last.
TEST_F(RefreshTest, TheTileBuffersKeptForRepairsGoBackASecondAfterTheLastRefresh) {
    using std::chrono::milliseconds;
    open();
    ASSERT_TRUE(canvas().image_factory);
    const std::shared_ptr<::canvas::pool::TileBuffers> buffers = canvas().image_factory->buffers();
    const auto key = [&] {
        (void)buffers->take(1024);
        buffers->give(std::vector<std::uint32_t>(1024));
        run([](Editor& e, gui::Window& w, EditorContext& cx) { refresh_canvas(e, w, cx); });
        h.app.run_until_idle();
    };
    const auto wait = [&](milliseconds by) {
        advance(by);
        h.app.run_until_idle();
    };
    key();
    wait(milliseconds(600));
    key();
    wait(milliseconds(600));
    EXPECT_EQ(buffers->bytes_kept(), 1024u * 4);
    wait(milliseconds(500));
    EXPECT_EQ(buffers->bytes_kept(), 0u);
}

// What an edit replaced is freed after the frame that shows the edit, off the window thread: here the
// composition of the step before, which its layout alone holds once every page of it is drawn.
TEST_F(RefreshTest, TheLayoutAnEditReplacedGoesOnceTheFrameThatShowsTheEditIsDrawn) {
    open();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { refresh_canvas(e, w, cx); });
    for (const SharedPageSceneCell& cell : tab().layout_cache->page_scenes) (void)cell->scene();
    h.app.refresh_windows();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [] { return true; }));
    const std::weak_ptr<const ComposedStories> replaced = tab().layout_cache->composition;
    ASSERT_FALSE(replaced.expired());
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(2).guides.push_back({7, false});
            return {};
        });
        refresh_canvas(e, w, cx);
    });
    ASSERT_NE(tab().layout_cache->composition, replaced.lock()) << "the edit composed the document anew";
    // No frame has been drawn since the edit; a tile finished in the background may draw one at any time.
    EXPECT_FALSE(replaced.expired());
    h.app.refresh_windows();
    EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return replaced.expired(); }));
}

TEST_F(RefreshTest, ThePasteboardFollowsTheThemeMode) {
    open();
    const auto pasteboard = [&] {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { refresh_canvas(e, w, cx); });
        return ::canvas::pool::source_renderer(canvas().renderer.get())->source().pasteboard;
    };
    EXPECT_EQ(pasteboard(), (color_management::Rgb8{227, 227, 230}));
    gui_kit::set_theme_mode(h.app, gui_kit::ThemeMode::Dark);
    EXPECT_EQ(pasteboard(), (color_management::Rgb8{22, 22, 24}));
}

// Facing pages: page 0 alone, pages 1 and 2 a spread; the view 1000 by 800 px.
struct ShowPageTest : RefreshTest {
    void SetUp() override {
        RefreshTest::SetUp();
        doc_format::DocumentState state = editor::testing::sample_state();
        state.layout.setup.facing = true;
        open(std::move(state));
        read().canvas.update(h.app, [](::canvas::view::TileCanvas& c, auto&) {
            ::canvas::resize_view(c.viewport, 1000, 800, 1);
        });
    }
    void show(std::size_t page, bool spread) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { show_page(e, page, spread, w, cx); });
    }
    std::vector<PagePlacement> placements() {
        std::optional<StepLayout> layout;
        run([&](Editor& e, gui::Window&, EditorContext&) { layout = clone_current_layout(e); });
        return layout->placements.to_vector();
    }
    // The zoom that fits pages `first` to `last` into the view, 40 px around.
    double fitting_zoom(std::size_t first, std::size_t last) {
        const auto p = placements();
        return std::min(920.0 / (p[last].x + p[last].width - p[first].x), 720.0 / p[first].height);
    }
};

TEST_F(ShowPageTest, APageWithoutPlacementChangesNothing) {
    const ::canvas::ViewState before = canvas().viewport.state();
    show(7, false);
    EXPECT_EQ(fields(canvas().viewport.state()), fields(before));
    EXPECT_FALSE(canvas().viewport.animation);
    EXPECT_EQ(tab().current_page, 0u);
}

TEST_F(ShowPageTest, TheSpreadIsFramedWholeAndReducedMotionMovesAtOnce) {
    h.app.reduce_motion = true;
    ASSERT_EQ(placements()[1].spread, placements()[2].spread);
    show(2, false);
    EXPECT_FALSE(canvas().viewport.animation);
    EXPECT_DOUBLE_EQ(canvas().viewport.zoom, fitting_zoom(2, 2));
    EXPECT_EQ(tab().current_page, 2u);
    show(2, true);
    EXPECT_DOUBLE_EQ(canvas().viewport.zoom, fitting_zoom(1, 2));
    EXPECT_LT(fitting_zoom(1, 2), fitting_zoom(2, 2));
}

TEST_F(ShowPageTest, WithMotionTheViewAnimatesToThePage) {
    const double before = canvas().viewport.zoom;
    show(1, false);
    ASSERT_TRUE(canvas().viewport.animation);
    EXPECT_EQ(canvas().viewport.zoom, before);
    EXPECT_DOUBLE_EQ(canvas().viewport.animation->to.zoom, fitting_zoom(1, 1));
}

TEST_F(ShowPageTest, AStepWhileTheViewStillMovesAndAPageFarFromTheViewAreShownAtOnce) {
    show(1, false);
    ASSERT_TRUE(canvas().viewport.animation);
    show(2, false);  // as a held Page Down does
    EXPECT_FALSE(canvas().viewport.animation);
    EXPECT_DOUBLE_EQ(canvas().viewport.zoom, fitting_zoom(2, 2));
    read().canvas.update(h.app, [](::canvas::view::TileCanvas& c, auto&) { c.viewport.pan_y += 100 * 800; });
    show(1, false);
    EXPECT_FALSE(canvas().viewport.animation);
    EXPECT_DOUBLE_EQ(canvas().viewport.zoom, fitting_zoom(1, 1));
    EXPECT_EQ(tab().current_page, 1u);
}

TEST_F(ShowPageTest, RestoringBringsBackTheTabsSavedView) {
    ::canvas::Viewport saved = canvas().viewport;
    saved.pan_x = 123;
    saved.zoom = 2;
    tab().saved_view = saved;
    h.app.reduce_motion = true;
    show(1, true);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { restore_canvas_view(e, w, cx); });
    EXPECT_EQ(fields(canvas().viewport.state()), fields(saved.state()));
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
