#include <gtest/gtest.h>

#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/preview.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using layout::scene::PagePlacement;

TEST(CanvasWorld, PlacementsGrownBy2000) {
    EXPECT_EQ(canvas_world_rect({}), (geometry::Rect{-2000, -2000, 2595, 2842}));
    const std::vector<PagePlacement> placements = {{-200, 348, 200, 300, 1, 1}, {0, 0, 100, 50, 0, 0}};
    EXPECT_EQ(canvas_world_rect(placements), (geometry::Rect{-2200, -2000, 2100, 2648}));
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
    const auto source = [&] {
        return static_cast<const ::canvas::pool::SourceTileRenderer&>(*canvas().renderer).source();
    };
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

TEST_F(RefreshTest, ShowPage) {
    open();
    const ::canvas::Viewport before = canvas().viewport;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { show_page(e, 7, false, w, cx); });
    EXPECT_EQ(canvas().viewport.zoom, before.zoom);
    EXPECT_EQ(tab().current_page, 0u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { show_page(e, 2, true, w, cx); });
    EXPECT_EQ(tab().current_page, 2u);
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
