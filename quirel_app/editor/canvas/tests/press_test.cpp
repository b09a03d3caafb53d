#include <gtest/gtest.h>

#include <variant>

#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using editor::testing::EditorFixture;
using editor::testing::paragraph;
using editor::testing::shape;

model::Item at(model::Item item, model::Rect bounds) {
    item.bounds = bounds;
    return item;
}

model::Item picture(model::Id id, model::Rect bounds, std::optional<model::Id> asset) {
    model::Item item = at(shape(id), bounds);
    model::ImageFrame frame;
    frame.asset = asset;
    item.kind = frame;
    return item;
}

model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item item = at(shape(id), bounds);
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    return item;
}

// One page: a box 10, a picture frame with a picture 11, an empty one 12, a group 13 of 131 and 132, and
// text frames 14 (story 30) and 15 (story 31, a table).
doc_format::DocumentState press_state() {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    model::Item group = at(shape(13), {100, 500, 200, 550});
    group.kind = model::Group{{at(shape(131), {100, 500, 130, 550}), at(shape(132), {170, 500, 200, 550})}};
    d.pages.make_mut(0).items = model::ItemList(
        std::vector{at(shape(10), {100, 100, 200, 200}), picture(11, {300, 100, 400, 200}, 99),
                    picture(12, {100, 300, 200, 400}, {}), group, text_frame(14, 30, {300, 300, 400, 400}),
                    text_frame(15, 31, {300, 500, 500, 600})});
    d.pages.make_mut(1).items = model::ItemList(std::vector<model::Item>{});
    model::Story& table = *model::find_story_mut(d, 31);
    table.frames = {15};
    model::find_story_mut(d, 30)->frames = {14};
    return state;
}

struct PressTest : EditorFixture {
    int place_asks = 0;
    int cell_windows = 0;
    void SetUp() override {
        open(press_state());
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->ask_place_files = [this](Editor&, gui::Window&, EditorContext&) { ++place_asks; };
            services->open_cell_text_window = [this](Editor&, gui::Window&, EditorContext&) {
                ++cell_windows;
            };
            e.services = services;
        });
    }
    void select(std::vector<model::Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
    void press(double x, double y, PressKeys keys = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.gesture.reset();
            canvas_press(e, keys, w, cx, x, y);
        });
    }
    std::optional<std::size_t> gesture() {
        const auto& g = read().gesture;
        return g ? std::optional(g->index()) : std::nullopt;
    }
    std::vector<model::Id> selection() { return tab().history().selection; }
};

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
    run([](Editor& e, gui::Window&, EditorContext&) { e.tool = Tool{kDirectSelectionTool, 0}; });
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
