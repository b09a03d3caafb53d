#include <gtest/gtest.h>

#include "quirel_app/editor/bars/pages_strip.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

using namespace layout::model;

TEST(PagesStrip, PagesAre64HighAndKeptTo20To140Wide) {
    const std::pair<PageSize, float> cases[] = {
        {{595.276, 841.89}, 45.25f}, {{5000, 100}, 140.0f}, {{100, 5000}, 20.0f}, {{100, 0}, 140.0f}};
    for (const auto& [size, width] : cases)
        EXPECT_NEAR(bars::strip_page_width(size), width, 0.01) << size.width;
}

struct Strip : BarsFixture {
    Strip() {
        show([](Editor& e, gui::Window& w, EditorContext& cx) { return pages_strip_spreads(e, w, cx); });
    }
    void open_pages(std::size_t pages, bool facing) {
        doc_format::DocumentState state = state_with({}, pages);
        state.layout.setup.facing = facing;
        state.layout.setup.width = 100;
        state.layout.setup.height = 200;
        Master master;
        master.id = 20;
        master.prefix = "A";
        state.layout.masters.push_back(master);
        open(std::move(state));
        redraw();
    }
};

TEST_F(Strip, AFacingDocumentShowsTheFirstPageAloneThenPairs) {
    open_pages(4, true);
    EXPECT_EQ(count("#strip-spread-"), 3u);
    EXPECT_TRUE(shows("'2 and 3'")) << h.dump();
    EXPECT_TRUE(shows("#strip-page-3"));
    const auto page = h.input().bounds_of("strip-page-0");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size.height, 64);
    EXPECT_EQ(page->size.width, 32);
}

TEST_F(Strip, DropsMovePagesAndGiveOnePageItsTemplate) {
    open_pages(3, false);
    const std::size_t start = steps();
    const auto first = document().pages[0].master;
    const auto last = document().pages[2].master;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { bars::on_strip_page_drop_page(e, 1, 1, w, cx); });
    EXPECT_EQ(steps(), start) << "a page dropped on itself moves nothing";
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        bars::on_strip_page_drop_template(e, 20, 1, w, cx);
    });
    EXPECT_EQ(steps(), start + 1);
    EXPECT_EQ(document().pages[0].master, first);
    EXPECT_EQ(document().pages[1].master, Id{20});
    EXPECT_EQ(document().pages[2].master, last);
}

TEST_F(Strip, DraggingAPageShowsMovePageAndDropsItThere) {
    open_pages(3, false);
    const gui::Point from = h.input().bounds_of("strip-page-0")->center();
    const gui::Point to = h.input().bounds_of("strip-page-2")->center();
    h.input().mouse_down(from);
    for (int i = 1; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        h.window().dispatch_mouse(
            gui::MouseMoveEvent{
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, gui::MouseButton::Left, {}},
            h.app);
        h.app.run_until_idle();
    }
    EXPECT_TRUE(shows("Move page")) << h.dump();
    // The pages differ only by their templates here.
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        bars::on_strip_page_drop_template(e, 20, 0, w, cx);
    });
    h.input().mouse_up(to);
    EXPECT_EQ(document().pages[2].master, Id{20});
    EXPECT_EQ(last_label(), "Move page");
}

}  // namespace
}  // namespace quirel_app::editor::testing
