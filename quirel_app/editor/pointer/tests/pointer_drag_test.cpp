#include <gtest/gtest.h>

#include <variant>

#include "quirel_app/editor/pointer/pointer_drag.hpp"
#include "quirel_app/editor/pointer/table_line_drag.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"

namespace quirel_app::editor::pointer {
namespace {

namespace model = layout::model;
using geometry::Point;
using testing::box;

constexpr gui::Modifiers kNoSnap{.control = true};

struct PointerDrag : testing::PointerTest {
    void move(float x, float y, std::optional<gui::MouseButton> button = gui::MouseButton::Left,
              gui::Modifiers modifiers = kNoSnap) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            canvas_pointer_move(e, gui::MouseMoveEvent{{x, y}, button, modifiers}, w, cx);
        });
    }
    void start(CanvasGesture gesture) {
        run([&](Editor& e, gui::Window&, EditorContext&) { e.gesture = std::move(gesture); });
    }
    MoveGesture move_gesture(Point from) { return MoveGesture{base(), {10}, from, 0, false, false}; }
    const model::Rect& shown_bounds(model::Id id) { return item_in(shown(), id).bounds; }
};

TEST_F(PointerDrag, TheRightAndBottomEdgesOfTheCanvasAreOutside) {
    set_view(1.0, {{10, 20}, {100, 50}});
    const struct {
        float x, y;
        bool over;
    } cases[] = {{10, 20, true}, {109.5f, 69.5f, true}, {110, 30, false}, {50, 70, false}, {9.5f, 30, false}};
    for (const auto& c : cases) {
        move(c.x, c.y, std::nullopt);
        EXPECT_EQ(read().pointer_over_canvas, c.over) << c.x << "," << c.y;
    }
    EXPECT_EQ(read().last_pointer, (Point{-0.5, 10})) << "canvas coordinates from the bounds' origin";
}

TEST_F(PointerDrag, ShiftWithEqualComponentsMovesVertically) {
    start(move_gesture({0, 0}));
    move(10, 10, gui::MouseButton::Left, {.control = true, .shift = true});
    EXPECT_EQ(shown_bounds(10), (model::Rect{100, 110, 120, 130}));
    move(12, 10, gui::MouseButton::Left, {.control = true, .shift = true});
    EXPECT_EQ(shown_bounds(10), (model::Rect{112, 100, 132, 120}));
}

TEST_F(PointerDrag, AMoveBackToItsStartCommitsNothing) {
    start(move_gesture({0, 0}));
    move(30, 0);
    EXPECT_TRUE(std::get<MoveGesture>(*read().gesture).moved);
    move(0, 0);
    EXPECT_FALSE(std::get<MoveGesture>(*read().gesture).moved);
    const std::size_t before = steps();
    move(0, 0, std::nullopt);  // released outside the window
    EXPECT_FALSE(read().gesture);
    EXPECT_EQ(steps(), before);
}

TEST_F(PointerDrag, AReleaseOutsideTheWindowCommitsAtTheNextMove) {
    start(move_gesture({0, 0}));
    move(30, 40);
    move(500, 500, std::nullopt);
    EXPECT_FALSE(read().gesture);
    EXPECT_FALSE(read().transient);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Move");
    EXPECT_EQ(item_in(document(), 10).bounds, (model::Rect{130, 140, 150, 160}));
}

TEST_F(PointerDrag, ASnapExactlyTheReachAwaySnaps) {
    set_view(2.0);  // 3.5 pt
    // The box's left edge from 100 towards the guide at 250.
    const struct {
        float pointer_x;  // window pixels: twice the points
        double left;
    } cases[] = {{293.0f, 250.0}, {292.8f, 246.4}};
    for (const auto& c : cases) {
        start(move_gesture({0, 0}));
        move(c.pointer_x, 0, gui::MouseButton::Left, {});
        EXPECT_NEAR(shown_bounds(10).x0, c.left, 1e-4) << c.pointer_x;
        run([](Editor& e, gui::Window&, EditorContext&) { e.gesture.reset(); });
    }
    start(move_gesture({0, 0}));
    move(293.0f, 0);  // Ctrl held
    EXPECT_EQ(shown_bounds(10).x0, 246.5);
}

TEST_F(PointerDrag, HandleZeroOfALineMovesItsNearerEnd) {
    const struct {
        model::Rect ends;  // p0 in x0, y0; p1 in x1, y1
        model::Rect moved;
    } cases[] = {
        {{110, 100, 200, 200}, {50, 60, 200, 200}},
        {{200, 100, 100, 200}, {200, 100, 50, 60}},  // equally near: the second end
    };
    for (const auto& c : cases) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            model::Item* item =
                model::find_layout_item_mut(e.current()->history().steps.back().state.layout, 10);
            item->kind = model::Shape{model::Line{}};
            item->bounds = c.ends;
            e.current()->layout_cache.reset();
        });
        start(ResizeGesture{base(), 10, {}, ResizeHandle::TopLeft});
        move(50, 60);
        EXPECT_EQ(shown_bounds(10), c.moved);
    }
}

TEST_F(PointerDrag, AHeightGivenToAGrowingTextFrameEndsItsGrowing) {
    const struct {
        ResizeHandle handle;
        bool grows;
    } cases[] = {{ResizeHandle::BottomCentre, false},
                 {ResizeHandle::BottomRight, false},
                 {ResizeHandle::RightCentre, true}};
    for (const auto& c : cases) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            model::Item* item =
                model::find_layout_item_mut(e.current()->history().steps.back().state.layout, 10);
            model::TextFrame frame;
            frame.auto_height = true;
            item->kind = frame;
            e.current()->layout_cache.reset();
        });
        start(ResizeGesture{base(), 10, {}, c.handle});
        move(300, 400);
        EXPECT_EQ(std::get<model::TextFrame>(item_in(shown(), 10).kind).auto_height, c.grows)
            << int(c.handle);
        run([](Editor& e, gui::Window&, EditorContext&) { e.gesture.reset(); });
    }
}

TEST_F(PointerDrag, APanWithoutAButtonEndsWithoutMovingTheView) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture_anchor = {1, {10, 10}}; });
    move(50, 30);
    EXPECT_EQ(viewport().pan_x, -40);
    EXPECT_EQ(viewport().pan_y, -20);
    move(80, 80, std::nullopt);
    EXPECT_EQ(read().gesture_anchor.value, 0u);
    EXPECT_EQ(viewport().pan_x, -40);
}

// A table story 30 of two columns, 50 and 80 pt, and one row of 20 pt, in a frame at the page's origin.
doc_format::DocumentState table_state() {
    doc_format::DocumentState state = testing::pointer_state();
    model::Story story;
    story.id = 30;
    model::Table table;
    table.columns = {50, 80};
    table.rows = {20};
    story.blocks = {table};
    state.layout.stories.push_back(base::Cow<model::Story>(story));
    return state;
}

TEST(TableLineDrag, ColumnsAndRowsStayWithinTheirLimits) {
    TableLine line;
    line.story = 30;
    line.base = table_state();
    line.start = 50;
    line.start_row_height = 20;
    using Kind = canvas_edit::TableLineKind;
    const struct {
        std::uint64_t index;
        Kind axis;
        Point pointer;
        std::vector<double> columns;
        std::vector<double> rows;
    } cases[] = {
        {0, Kind::Column, {-1000, 0}, {6, 124}, {20}}, {0, Kind::Column, {60, 0}, {60, 70}, {20}},
        {0, Kind::Column, {1000, 0}, {124, 6}, {20}},  {1, Kind::Column, {1e6, 0}, {50, 100000}, {20}},
        {0, Kind::Row, {0, 30}, {50, 80}, {6}},  // 20 pt less 20: held at 6
        {0, Kind::Row, {0, 80}, {50, 80}, {50}},       {2, Kind::Column, {1000, 0}, {50, 80}, {20}},
    };
    for (const auto& c : cases) {
        line.line = c.index;
        const doc_format::DocumentState state = drag_along_axis(line, c.axis, c.pointer.x, c.pointer.y);
        const auto& table = std::get<model::Table>(model::find_story(state.layout, 30)->blocks[0]);
        EXPECT_EQ(table.columns, c.columns) << c.index << " " << c.pointer.x;
        EXPECT_EQ(table.rows, c.rows) << c.index << " " << c.pointer.y;
    }
}

}  // namespace
}  // namespace quirel_app::editor::pointer
