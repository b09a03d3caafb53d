#include <gtest/gtest.h>

#include <variant>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/canvas/release.hpp"
#include "quirel_app/editor/canvas/tests/press_fixture.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/preview.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

namespace model = layout::model;
using testing::PressTest;

struct ReleaseTest : PressTest {
    std::size_t steps() { return tab().history().steps.size(); }
    std::string_view last_label() { return tab().history().steps.back().label.text(); }
    const model::Document& document() { return tab().history().current_state().layout; }
    const model::Item* item(model::Id id) {
        const auto where = model::locate_item(document(), id);
        const auto* on_page = std::get_if<model::PageLocation>(&where);
        return on_page ? on_page->item : nullptr;
    }
    void release() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { canvas_release(e, w, cx); });
    }
    // The preview as the pointer-move step builds it: the moving items offset in the gesture's start state.
    void drag_by(double dx, double dy) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            auto& move = std::get<MoveGesture>(*e.gesture);
            doc_format::DocumentState state = doc_format::clone_document_state(move.base);
            model::move_items(state.layout, move.items, dx, dy);
            move.moved = dx != 0 || dy != 0;
            show_preview_state(e, std::move(state), w, cx);
        });
    }
    void create(Tool tool, geometry::Point from, geometry::Point to) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.tool = tool;
            e.snap_active = false;
            begin_create_drag(e, from.x, from.y);
            std::get<CreateGesture>(*e.gesture).current = to;
        });
        release();
    }
};

TEST_F(ReleaseTest, PressAndReleaseWithoutMovementCommitsNothing) {
    const std::size_t before = steps();
    press(150, 150);
    release();
    select({10});
    press(100, 100);  // a handle
    release();
    press(92, 100);  // a corner turn
    release();
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(read().gesture);
    EXPECT_FALSE(read().transient);
}

TEST_F(ReleaseTest, MoveCommitsOneStep) {
    press(150, 150);
    drag_by(30, 40);
    release();
    EXPECT_EQ(last_label(), "Move");
    EXPECT_EQ(item(10)->bounds, (model::Rect{130, 140, 230, 240}));
    EXPECT_EQ(selection(), (std::vector<model::Id>{10}));
    EXPECT_FALSE(read().transient);
}

TEST_F(ReleaseTest, AltDragDuplicatesTwoItems) {
    const std::size_t before = steps();
    const model::Document original = document();
    select({10, 11});
    press(150, 150, {.option = true});
    drag_by(30, 40);
    release();
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Duplicate");
    EXPECT_EQ(item(10)->bounds, (model::Rect{100, 100, 200, 200}));
    EXPECT_EQ(item(11)->bounds, (model::Rect{300, 100, 400, 200}));
    const std::vector<model::Id> copies = selection();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(item(copies[0])->bounds, (model::Rect{130, 140, 230, 240}));
    EXPECT_EQ(item(copies[1])->bounds, (model::Rect{330, 140, 430, 240}));
    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_TRUE(model::eq_document(document(), original));
}

TEST_F(ReleaseTest, SelectionRectangles) {
    const auto marquee = [&](geometry::Point a, geometry::Point b) {
        select({});
        run([&](Editor& e, gui::Window&, EditorContext&) { e.gesture = Marquee{a, b}; });
        release();
        return selection();
    };
    EXPECT_EQ(marquee({150, 50}, {151, 100.5}), (std::vector<model::Id>{10}));   // 1 by 50.5 crosses item 10
    EXPECT_TRUE(marquee({150, 150}, {151, 151}).empty());                        // 1 by 1 selects nothing
    EXPECT_EQ(marquee({90, 90}, {350, 150}), (std::vector<model::Id>{11, 10}));  // topmost first
}

TEST_F(ReleaseTest, GuidesNearThePageOnly) {
    const std::size_t before = steps();
    const auto drop = [&](double at) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.last_pointer = geometry::Point{0, 100};
            e.gesture = GuideGesture{at, true};
        });
        release();
    };
    const double width = layout::model::page_size(document(), 0).width;
    drop(width + 201);
    EXPECT_EQ(steps(), before);
    drop(width + 199);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Guide");
    EXPECT_EQ(document().pages[0].guides.back(), (model::Guide{width + 199, true}));
}

TEST_F(ReleaseTest, CreatesFramesAndShapes) {
    create(shape_tool(ShapeTool::Rectangle), {100, 700}, {200, 760});
    EXPECT_EQ(last_label(), "Shape");
    const model::Id rect = selection().at(0);
    EXPECT_EQ(item(rect)->bounds, (model::Rect{100, 700, 200, 760}));
    EXPECT_EQ(read().tool, Tool{});

    create(shape_tool(ShapeTool::Line), {300, 760}, {250, 700});  // drawn up and left
    EXPECT_EQ(item(selection().at(0))->bounds, (model::Rect{300, 760, 250, 700}));
    create(shape_tool(ShapeTool::Line), {300, 760}, {301, 761});  // a click: still press to release
    EXPECT_EQ(item(selection().at(0))->bounds, (model::Rect{300, 760, 301, 761}));

    create(Tool{ToolKind::Frame}, {400, 700}, {401, 701});  // a click: a 72 pt square about it
    EXPECT_EQ(last_label(), "Picture frame");
    EXPECT_EQ(item(selection().at(0))->bounds, (model::Rect{364, 664, 436, 736}));
    EXPECT_EQ(read().tool, Tool{});

    create(Tool{ToolKind::Text}, {50, 720}, {50, 720});  // a click fills the column from there down
    EXPECT_EQ(last_label(), "Text frame");
    const model::Item* frame = item(selection().at(0));
    ASSERT_TRUE(frame && model::as_text_frame(*frame));
    EXPECT_EQ(frame->bounds.y0, 720);
    EXPECT_EQ(frame->bounds.x0, document().setup.margins.inside);
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, model::as_text_frame(*frame)->story);
    EXPECT_EQ(tab().caret->head, (model::TextPos{0, 0}));
    EXPECT_EQ(read().tool, Tool{ToolKind::Text});  // the text tool stays, only the caret is placed

    const std::size_t before = steps();
    create(Tool{ToolKind::Table}, {100, 700}, {200, 760});
    EXPECT_EQ(steps(), before);
    create(Tool{ToolKind::Selection}, {100, 700}, {101, 701});  // a click with another tool makes nothing
    EXPECT_EQ(steps(), before);
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
