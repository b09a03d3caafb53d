#include <gtest/gtest.h>

#include <variant>

#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/canvas/tests/press_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using testing::PressTest;

constexpr std::size_t kMarquee = 2, kMove = 3, kResize = 4, kTurn = 5, kTransform = 6, kMovePicture = 8;

TEST_F(PressTest, DistanceFromTheSelectedCornerChoosesTheGesture) {
    struct Case {
        double dx;
        std::optional<std::size_t> gesture;
    };
    const Case cases[] = {{7, kResize}, {8, kTurn}, {21, kTurn}, {22, kMarquee}};
    for (const Case& c : cases) {
        select({10});
        press(100 - c.dx, 100);
        EXPECT_EQ(gesture(), c.gesture) << c.dx;
    }
    EXPECT_TRUE(selection().empty());  // the last press missed everything
    select({10});
    press(100 - 7, 100);
    const auto& resize = std::get<ResizeGesture>(*read().gesture);
    EXPECT_EQ(resize.item, 10u);
    EXPECT_EQ(resize.handle, ResizeHandle::TopLeft);
    select({10});
    press(92, 100);
    const auto& turn = std::get<TurnGesture>(*read().gesture);
    EXPECT_EQ(turn.pivot, (geometry::Point{150, 150}));
    EXPECT_DOUBLE_EQ(turn.start_angle, std::atan2(-50.0, -58.0));
}

TEST_F(PressTest, ItemPressesAndShift) {
    press(150, 150, {.option = true});
    ASSERT_EQ(gesture(), kMove);
    const auto& move = std::get<MoveGesture>(*read().gesture);
    EXPECT_EQ(move.items, (std::vector<model::Id>{10}));
    EXPECT_TRUE(move.duplicate);
    EXPECT_FALSE(move.moved);

    select({10, 11});
    press(150, 150);  // a selected item keeps the whole selection moving
    EXPECT_EQ(std::get<MoveGesture>(*read().gesture).items, (std::vector<model::Id>{10, 11}));
    press(150, 150, {.shift = true});
    EXPECT_EQ(selection(), (std::vector<model::Id>{11}));
    EXPECT_EQ(gesture(), std::nullopt);
    press(150, 150, {.shift = true});
    EXPECT_EQ(selection(), (std::vector<model::Id>{11, 10}));
    press(550, 800, {.shift = true});  // empty canvas: a rectangle, the selection kept
    EXPECT_EQ(gesture(), kMarquee);
    EXPECT_EQ(selection(), (std::vector<model::Id>{11, 10}));
}

TEST_F(PressTest, DoubleClicksByKind) {
    press(150, 350, {.clicks = 2});
    EXPECT_EQ(place_asks, 1);
    EXPECT_EQ(selection(), (std::vector<model::Id>{12}));

    press(120, 520, {.clicks = 2});
    EXPECT_EQ(selection(), (std::vector<model::Id>{131}));
    press(150, 548, {.clicks = 2});  // between the members: the group moves
    EXPECT_EQ(gesture(), kMove);

    press(150, 150, {.clicks = 2});  // a plain shape: a move
    EXPECT_EQ(gesture(), kMove);

    press(310, 310, {.clicks = 2});
    EXPECT_EQ(selection(), (std::vector<model::Id>{14}));
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, 30u);
    EXPECT_EQ(read().tool, Tool{});
    EXPECT_TRUE(read().tool_chosen);

    press(305, 505, {.clicks = 2});
    EXPECT_EQ(cell_windows, 1);
    ASSERT_TRUE(tab().cell_selection);
    EXPECT_EQ(tab().cell_selection->story, 31u);
}

TEST_F(PressTest, DirectSelectionMovesThePicture) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.tool = Tool{ToolKind::DirectSelection}; });
    press(350, 150);
    EXPECT_EQ(gesture(), kMovePicture);
    EXPECT_EQ(selection(), (std::vector<model::Id>{11}));
    press(150, 150);  // not a picture: the frame moves
    EXPECT_EQ(gesture(), kMove);
}

TEST_F(PressTest, TransformTool) {
    const auto transform_press = [&](double x, double y) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.gesture.reset();
            transform_tool_press(e, TransformMode::Scale, {}, w, cx, x, y);
        });
    };
    transform_press(150, 150);  // nothing selected: a selection press
    EXPECT_EQ(gesture(), kMove);
    EXPECT_EQ(selection(), (std::vector<model::Id>{10}));
    select({10, 11});
    transform_press(550, 800);  // nothing hit: about the selection's centre
    ASSERT_EQ(gesture(), kTransform);
    const auto& t = std::get<TransformGesture>(*read().gesture);
    EXPECT_EQ(t.pivot, (geometry::Point{250, 150}));
    EXPECT_EQ(t.mode, TransformMode::Scale);
    transform_press(150, 350);  // an unselected item: a selection press
    EXPECT_EQ(selection(), (std::vector<model::Id>{12}));
}

TEST_F(PressTest, CreateDragSnapsToThePage) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.snap_active = true;
        begin_create_drag(e, 3, 5);
    });
    const auto& create = std::get<CreateGesture>(*read().gesture);
    EXPECT_EQ(create.start, (geometry::Point{0, 0}));
    EXPECT_EQ(create.placement.page_index, 0u);
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.snap_active = false;
        begin_create_drag(e, 3, 5);
    });
    EXPECT_EQ(std::get<CreateGesture>(*read().gesture).start, (geometry::Point{3, 5}));
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
