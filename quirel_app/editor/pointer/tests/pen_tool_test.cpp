#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "quirel_app/editor/pointer/pen_tool.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"

namespace quirel_app::editor::pointer {
namespace {

namespace model = layout::model;
using geometry::Point;

struct PenTool : testing::PointerTest {
    void SetUp() override {
        PointerTest::SetUp();
        run([](Editor& e, gui::Window&, EditorContext&) { e.snap_active = false; });
    }
    void click(double x, double y) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { pen_click(e, x, y, w, cx); });
    }
    void finish(bool closed) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { finish_pen_path(e, closed, w, cx); });
    }
    std::size_t points() { return read().pen_path ? read().pen_path->points.size() : 0; }
    // The shape the last step made.
    const model::Item& drawn() {
        EXPECT_EQ(tab().history().steps.back().label.text(), "Draw with the pen");
        const auto& selection = tab().history().selection;
        EXPECT_EQ(selection.size(), 1u);
        return item_in(document(), selection.empty() ? 0 : selection.front());
    }
    static bool closes(const model::Item& item) {
        const auto& path = std::get<model::Path>(std::get<model::Shape>(item.kind)).elements;
        return !path.empty() && std::holds_alternative<geometry::ClosePath>(path.back());
    }
};

TEST_F(PenTool, AClickSevenScreenPixelsFromTheFirstPointClosesOnlyAfterTwoPoints) {
    set_view(2.0);  // 7 pixels are 3.5 pt
    const Point o{placement().x, placement().y};
    click(o.x + 100, o.y + 100);
    click(o.x + 200, o.y + 100);
    click(o.x + 103.5, o.y + 100);
    EXPECT_EQ(points(), 3u) << "with two points the click adds a third";
    const std::size_t before = steps();
    click(o.x + 103.5, o.y + 100);
    EXPECT_FALSE(read().pen_path);
    EXPECT_FALSE(read().gesture);
    EXPECT_EQ(steps(), before + 1);
    const model::Item& item = drawn();
    EXPECT_TRUE(closes(item));
    EXPECT_FALSE(item.appearance.fill) << "a closed path keeps the new item's fill";
    EXPECT_EQ(item.layer, 1u);
    EXPECT_EQ(item.id, 100u);
    EXPECT_EQ(document().next_id, 101u);
    EXPECT_EQ(item.bounds, (model::Rect{100, 100, 200, 100}));
}

TEST_F(PenTool, ADoubleClickAddsItsPointAndFinishesAnOpenPathWithoutFill) {
    const Point o{placement().x, placement().y};
    click(o.x + 100, o.y + 100);
    click(o.x + 150, o.y + 180);  // the double click's first press
    finish(false);                // and its second
    const model::Item& item = drawn();
    EXPECT_FALSE(closes(item));
    EXPECT_EQ(item.appearance.fill, model::Paint{model::NoPaint{}});
    const model::Stroke stroke{model::Solid{model::SwatchRef{1}, 1.0f}, 1.0};
    EXPECT_EQ(item.appearance.stroke, stroke);
    EXPECT_EQ(item.bounds, (model::Rect{100, 100, 150, 180}));
}

TEST_F(PenTool, TooFewPointsAreDroppedWithoutAStep) {
    const std::size_t before = steps();
    click(placement().x + 10, placement().y + 10);
    finish(false);
    click(placement().x + 10, placement().y + 10);
    click(placement().x + 20, placement().y + 10);
    finish(true);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(read().pen_path);
}

TEST_F(PenTool, AHandleUnderTwoPointsStaysACorner) {
    click(placement().x + 10, placement().y + 10);
    const struct {
        double out;
        Point handle;
    } cases[] = {{1.9, {0, 0}}, {2.0, {2.0, 0}}};
    for (const auto& c : cases) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            const Point anchor = std::get<PenHandleGesture>(*e.gesture).anchor;
            drag_pen_handle(e, cx, anchor, anchor + Point{c.out, 0});
        });
        EXPECT_EQ(read().pen_path->points.back().handle, c.handle) << c.out;
    }
}

TEST_F(PenTool, TheClickAfterTheLastAllowedPointIsIgnored) {
    click(placement().x + 10, placement().y + 10);
    run([](Editor& e, gui::Window&, EditorContext&) { e.pen_path->points.resize(kMaxPenPoints); });
    click(placement().x + 300, placement().y + 300);
    EXPECT_EQ(points(), kMaxPenPoints);
}

TEST_F(PenTool, OnAFacingTemplatePageIndexOneIsItsLeftSide) {
    tab().history().edited_template = 20;
    for (std::size_t index : {0u, 1u}) {
        const layout::scene::PagePlacement at = placement(index);
        click(at.x + 10, at.y + 10);
        click(at.x + 60, at.y + 10);
        finish(false);
        const model::Master& master = *std::ranges::find(document().masters, 20, &model::Master::id);
        const model::ItemList& side = at.page_index == 1 ? master.left.items : master.right.items;
        EXPECT_EQ(side->size(), 1u) << at.page_index;
    }
}

}  // namespace
}  // namespace quirel_app::editor::pointer
