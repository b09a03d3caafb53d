#include <gtest/gtest.h>

#include <algorithm>

#include "quirel_app/editor/text/caret_view.hpp"
#include "quirel_app/editor/window/canvas_area.hpp"
#include "quirel_app/editor/window/canvas_cursor.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "shell/active_guide.hpp"

namespace quirel_app::editor::window::testing {
namespace {

using CanvasAreaTest = WindowFixture;
using gui::CursorStyle;

const canvas::Viewport& viewport(WindowFixture& f) {
    return f.read().canvas.read(f.h.app).viewport;
}

TEST_F(CanvasAreaTest, TheFirstFitComesOnceTheCanvasHasASize) {
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        open_new_document(e, editor::testing::sample_state(), std::nullopt, no_sample, w, cx);
        e.canvas.read(cx.app()).bounds_cell->bounds.reset();
        fit_once(e, w, cx);
        EXPECT_FALSE(e.current()->view_fitted);
    });
    settle();
    EXPECT_TRUE(read().current()->view_fitted);
    EXPECT_NE(viewport(*this).zoom, 1.0);
}

TEST_F(CanvasAreaTest, ASwitchToAnotherTabAndBackKeepsAPannedView) {
    open();
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.canvas.update(cx.app(), [](canvas::view::TileCanvas& c, auto& ccx) {
            canvas::view::canvas_pan_by(c, ccx, 40, 30);
        });
    });
    const canvas::ViewState panned = viewport(*this).state();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 0, w, cx); });
    settle();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 1, w, cx); });
    settle();
    EXPECT_EQ(viewport(*this).state().pan_x, panned.pan_x);
    EXPECT_EQ(viewport(*this).state().pan_y, panned.pan_y);
}

TEST_F(CanvasAreaTest, AWheelLinePansTwentyFourPixels) {
    open();
    const double before = viewport(*this).pan_y;
    const auto canvas = *h.bounds("canvas");
    h.input().scroll(canvas.center(), {0, 1});
    settle();
    EXPECT_DOUBLE_EQ(std::abs(viewport(*this).pan_y - before), 24.0);
}

TEST_F(CanvasAreaTest, TheDrawAfterARevealRequestBringsTheCaretIntoTheCanvas) {
    open(editor::testing::framed_state({"caret here"}));
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->caret = TextCaret{50, 30, {0, 4}, {0, 4}};
        e.canvas.update(cx.app(), [](canvas::view::TileCanvas& c, auto& ccx) {
            canvas::view::canvas_pan_by(c, ccx, 0, 5000);  // the page far above the view
        });
        e.reveal_caret = true;
    });
    settle();
    EXPECT_FALSE(read().reveal_caret);
    const auto at = run([](Editor& e, gui::Window&, EditorContext& cx) {
        return text::caret_view_segment(e, e.current()->caret->head, cx.app());
    });
    ASSERT_TRUE(at);
    EXPECT_GE(at->top.y, 0);
    EXPECT_LE(at->bottom.y, at->canvas.size.height);
}

TEST_F(CanvasAreaTest, ClosingTheGuideClearsItForGood) {
    open();
    shell::GuideRecord guide;
    guide.title = "Make a flyer";
    guide.tasks = {{"a", "Pick a picture"}, {"b", "Add a title"}};
    guide.done.insert("a");
    h.app.set_global(shell::ActiveGuide{guide});
    settle();
    ASSERT_TRUE(has("guide"));
    EXPECT_NE(texts("guide").find("Pick a picture"), std::string::npos);
    ASSERT_TRUE(h.input().click("close"));
    settle();
    settle();
    EXPECT_FALSE(has("guide"));
    EXPECT_FALSE(h.app.global<shell::ActiveGuide>().guide.has_value());
}

TEST(CanvasCursor, TheFirstRuleThatAppliesWins) {
    struct Case {
        CursorState state;
        CursorStyle cursor;
    };
    const Case cases[] = {
        {{.space_held = true, .continue_pending = true}, CursorStyle::Grab},
        {{.tool = Tool{ToolKind::Hand}}, CursorStyle::Grab},
        {{.middle_pan = true}, CursorStyle::Grab},
        {{.continue_pending = true, .pointer = true}, CursorStyle::Crosshair},
        {{.tool = Tool{ToolKind::Text}}, CursorStyle::Arrow},
        {{.pointer = true, .control_point = true, .handle = ResizeHandle::TopLeft},
         CursorStyle::PointingHand},
        {{.pointer = true, .table_line = canvas_edit::TableLineKind::Column}, CursorStyle::ResizeLeftRight},
        {{.pointer = true,
          .tool = Tool{ToolKind::DirectSelection},
          .table_line = canvas_edit::TableLineKind::Row},
         CursorStyle::ResizeUpDown},
        {{.pointer = true, .caret = true, .text_frame = true}, CursorStyle::IBeam},
        {{.pointer = true, .text_frame = true}, CursorStyle::Arrow},
        {{.pointer = true, .tool = Tool{ToolKind::Transform}, .selected = true}, CursorStyle::Crosshair},
        {{.pointer = true, .tool = Tool{ToolKind::Transform}}, CursorStyle::Arrow},
        {{.pointer = true, .tool = Tool{ToolKind::Text}, .table_line = canvas_edit::TableLineKind::Row},
         CursorStyle::ResizeUpDown},
        {{.pointer = true, .tool = Tool{ToolKind::Text}, .path_text = true}, CursorStyle::IBeam},
        {{.pointer = true, .tool = Tool{ToolKind::Text}}, CursorStyle::Crosshair},
        {{.pointer = true, .tool = Tool{ToolKind::Eyedropper}}, CursorStyle::PointingHand},
        {{.pointer = true, .tool = Tool{ToolKind::Zoom}}, CursorStyle::PointingHand},
        {{.pointer = true, .tool = Tool{ToolKind::Frame}}, CursorStyle::Crosshair},
        {{.pointer = true, .tool = Tool{ToolKind::Gradient}}, CursorStyle::Crosshair},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(canvas_cursor(cases[i].state), cases[i].cursor) << i;

    const CursorStyle by_handle[] = {CursorStyle::ResizeNwse, CursorStyle::ResizeUpDown,
                                     CursorStyle::ResizeNesw, CursorStyle::ResizeLeftRight,
                                     CursorStyle::ResizeNwse, CursorStyle::ResizeUpDown,
                                     CursorStyle::ResizeNesw, CursorStyle::ResizeLeftRight};
    for (std::uint8_t h = 0; h < 8; ++h)
        EXPECT_EQ(canvas_cursor({.pointer = true, .handle = static_cast<ResizeHandle>(h)}), by_handle[h])
            << int(h);
}

}  // namespace
}  // namespace quirel_app::editor::window::testing

namespace quirel_app::editor::window::testing {
namespace {

// A document opened with the keyboard (Ctrl+O, a recent row) or the pointer takes the keys at once, with
// nothing clicked: Ctrl+A selects on its page.
TEST_F(CanvasAreaTest, AnOpenedDocumentHasTheKeysAtOnce) {
    open();
    settle();
    auto contexts = h.window().key_context_path();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back(), "QuirelCanvas");
}

TEST_F(CanvasAreaTest, ACaretSwitchesTheCanvasToTheTextKeys) {
    open();
    run([](Editor& e, gui::Window& w, EditorContext&) { w.focus(e.canvas_focus); });
    settle();
    auto contexts = h.window().key_context_path();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back(), "QuirelCanvas");
    EXPECT_NE(std::find(contexts.begin(), contexts.end(), "QuirelEditor"), contexts.end());
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->caret = TextCaret{.frame = std::nullopt, .story = 30, .anchor = {}, .head = {}};
        cx.notify();
    });
    settle();
    contexts = h.window().key_context_path();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back(), "QuirelText");
}

// After Insert Table the caret stands in a cell: letters and Tab are typing, not tool and panel keys.
TEST_F(CanvasAreaTest, TypingInATableCellTakesTheTextKeys) {
    open();
    run([](Editor& e, gui::Window& w, EditorContext&) { w.focus(e.canvas_focus); });
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->cell_selection = CellSelection{30, 0, 0, 0, std::nullopt, layout::model::TextPos{}};
        cx.notify();
    });
    settle();
    auto contexts = h.window().key_context_path();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back(), "QuirelText");
    EXPECT_NE(h.window().input_handler(), nullptr) << "typed text reaches the editor";
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->cell_selection->text.reset();
        cx.notify();
    });
    settle();
    contexts = h.window().key_context_path();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back(), "QuirelCanvas") << "a cell only selected leaves the keys to the canvas";
}

}  // namespace
}  // namespace quirel_app::editor::window::testing
