#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "canvas/hit_test.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/canvas/release.hpp"
#include "quirel_app/editor/geometry_edits.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/pointer/gesture_updates.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"
#include "quirel_app/editor/text/caret_view.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "shell/settings_store.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::handlers {
namespace {

using namespace std::chrono_literals;
using layout::model::TextPos;
namespace model = layout::model;

struct CanvasInput : pointer::testing::PointerTest {
    void key(std::string name, gui::Modifiers modifiers = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_key(e, {std::move(name), "", modifiers, false}, w, cx);
        });
    }
    void press(float x, float y, int clicks = 1) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_press(e, {gui::MouseButton::Left, {x, y}, {}, clicks, std::nullopt}, w, cx);
        });
    }
    void scroll(float lines, gui::Modifiers modifiers = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_scroll(e, {{400, 300}, {0, lines}, true, modifiers}, w, cx);
        });
    }
    void type(std::string_view text) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_at_caret(e, text, w, cx);
        });
    }
    // A document with story 40 ("hello world") and the caret at its end.
    void open_text() {
        doc_format::DocumentState state = pointer::testing::pointer_state();
        model::Story story;
        story.id = 40;
        story.blocks = {editor::testing::paragraph("hello world")};
        state.layout.stories.push_back(base::Cow<model::Story>(story));
        open(std::move(state));
        tab().caret = TextCaret{std::nullopt, 40, {0, 11}, {0, 11}};
    }
    std::string label(std::size_t step) { return std::string(tab().history().steps.at(step).label.text()); }
    TextCaret caret() { return *tab().caret; }
    std::string text_of(model::Id story) {
        const model::Story* s = model::find_story(document(), story);
        return s ? model::paragraph_text(std::get<model::Para>(s->blocks.at(0))) : std::string();
    }
};

TEST_F(CanvasInput, ARulerBandPressStartsAGuideUnlessPreviewing) {
    shell::change_preference(h.app, [](shell::Preferences& p) { p.rulers = true; });
    press(10, 10);
    ASSERT_TRUE(read().gesture);
    const auto* guide = std::get_if<GuideGesture>(&*read().gesture);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->vertical) << "the left band wins in the corner";

    run([](Editor& e, gui::Window&, EditorContext&) {
        e.gesture.reset();
        e.preview_mode = true;
    });
    press(10, 10);
    EXPECT_FALSE(read().gesture && std::holds_alternative<GuideGesture>(*read().gesture));
}

TEST_F(CanvasInput, HandAndMiddlePressesAnchorAPanInsteadOfTheTool) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.tool = Tool{ToolKind::Pen};
        e.space_panning = true;
    });
    press(110, 110);
    EXPECT_EQ(read().gesture_anchor.value, 1u);
    EXPECT_FALSE(read().pen_path) << "space held: no pen point";

    run([](Editor& e, gui::Window&, EditorContext&) { e.space_panning = false; });
    press(110, 110);
    ASSERT_TRUE(read().pen_path);
    EXPECT_EQ(read().pen_path->points.size(), 1u);
    press(150, 110);
    press(150, 110, 2);
    EXPECT_FALSE(read().pen_path) << "a double click ends the path";
}

TEST_F(CanvasInput, TheWheelPansByLinesAndZoomsWithCtrl) {
    // Wheel up: the content moves down, showing what is above.
    scroll(3);
    EXPECT_EQ(viewport().pan_y, 72);
    EXPECT_EQ(viewport().zoom, 1);
    set_view(1.0);
    scroll(3, {.control = true});
    EXPECT_NEAR(viewport().zoom, std::exp(72 * 0.0035), 1e-12);
    set_view(1.0);
    scroll(3, {.shift = true});
    EXPECT_EQ(viewport().zoom, 1) << "shift alone pans";
}

TEST_F(CanvasInput, TypingAndABackspaceWithinTheWindowAreOneStep) {
    open_text();
    const std::size_t before = steps();
    type("a");
    advance(200ms);
    type("b");
    advance(300ms);
    key("backspace");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(label(steps() - 1), "Typing");
    EXPECT_EQ(text_of(40), "hello worlda");
    advance(700ms);
    key("backspace");
    EXPECT_EQ(steps(), before + 2) << "past the window a new step";
}

TEST_F(CanvasInput, ACutRightAfterTypingIsAStepOfItsOwn) {
    open_text();
    const std::size_t before = steps();
    type("a");
    advance(100ms);
    type("b");
    key("left", {.shift = true});
    key("left", {.shift = true});
    advance(100ms);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { editor::on_cut(e, quirel::Cut{}, w, cx); });
    EXPECT_EQ(text_of(40), "hello world");
    ASSERT_EQ(steps(), before + 2) << "the cut is not folded into the typing";
    EXPECT_EQ(h.app.clipboard().read_text(), "ab");
    run([](Editor& e, gui::Window& w, EditorContext& cx) { editor::on_undo(e, quirel::Undo{}, w, cx); });
    EXPECT_EQ(text_of(40), "hello worldab") << "undo brings back the typed text";
}

TEST_F(CanvasInput, CaretKeysMoveByCharacterWordAndStoryEnds) {
    open_text();
    const struct {
        std::string key;
        gui::Modifiers modifiers;
        TextPos head;
        TextPos anchor;
    } cases[] = {
        {"left", {.control = true}, {0, 6}, {0, 6}},
        {"left", {.alt = true}, {0, 0}, {0, 0}},
        {"right", {.shift = true}, {0, 1}, {0, 0}},
        {"left", {}, {0, 0}, {0, 0}},  // a range collapses to its start
        {"down", {.control = true}, {0, 11}, {0, 11}},
        {"up", {.control = true}, {0, 0}, {0, 0}},
        {"end", {.control = true}, {0, 11}, {0, 11}},
    };
    for (const auto& c : cases) {
        key(c.key, c.modifiers);
        EXPECT_EQ(caret().head, c.head) << c.key;
        EXPECT_EQ(caret().anchor, c.anchor) << c.key;
    }
    key("backspace", {.control = true});
    EXPECT_EQ(text_of(40), "hello ");
    key("escape");
    EXPECT_FALSE(tab().caret);
}

TEST_F(CanvasInput, BackspaceAtTheStoryStartAddsNoStep) {
    open_text();
    tab().caret = TextCaret{std::nullopt, 40, {0, 0}, {0, 0}};
    const std::size_t before = steps();
    key("backspace");
    EXPECT_EQ(steps(), before);
}

TEST_F(CanvasInput, BackspaceAndDeleteNextToATableLeaveItAndTheTextAlone) {
    model::Table table;
    table.columns = {50};
    table.rows = {20};
    model::Cell cell;
    cell.paragraphs = {editor::testing::paragraph("kept")};
    table.cells.push_back(cell);
    model::Story story;
    story.id = 40;
    story.blocks = {editor::testing::paragraph("before"), table, editor::testing::paragraph("after")};
    doc_format::DocumentState state = pointer::testing::pointer_state();
    state.layout.stories.push_back(base::Cow<model::Story>(story));
    open(std::move(state));
    const std::size_t before = steps();
    const struct {
        std::string key;
        gui::Modifiers modifiers;
        TextPos at;
    } cases[] = {
        {"backspace", {}, {2, 0}},
        {"backspace", {.alt = true}, {2, 0}},
        {"delete", {}, {0, 6}},
        {"delete", {.control = true}, {0, 6}},
    };
    for (const auto& c : cases) {
        tab().caret = TextCaret{std::nullopt, 40, c.at, c.at};
        key(c.key, c.modifiers);
        EXPECT_EQ(model::find_story(document(), 40)->blocks.size(), 3u) << c.key;
        EXPECT_EQ(steps(), before) << c.key;
    }
    tab().caret = TextCaret{std::nullopt, 40, {2, 1}, {2, 1}};
    key("backspace");
    EXPECT_EQ(model::paragraph_text(std::get<model::Para>(model::find_story(document(), 40)->blocks.at(2))),
              "fter")
        << "within a paragraph the key still deletes";
}

TEST_F(CanvasInput, FiveQuickNudgesUndoAsOneMove) {
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    const std::size_t before = steps();
    for (int i = 0; i < 5; ++i) {
        key("right");
        advance(100ms);
    }
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(label(steps() - 1), "Move");
    EXPECT_EQ(item_in(document(), 10).bounds.x0, 105);
    key("down", {.shift = true});
    EXPECT_EQ(item_in(document(), 10).bounds.y0, 110);
    key("down", {.control = true});
    EXPECT_EQ(item_in(document(), 10).bounds.y0, 110) << "ctrl+arrow is the key bindings'";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { editor::on_undo(e, quirel::Undo{}, w, cx); });
    EXPECT_EQ(item_in(document(), 10).bounds.x0, 100);
}

TEST_F(CanvasInput, TheArrowsLeaveAnItemOnALockedLayerWhereItIs) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    state.layout.layers[0].locked = true;
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    const std::size_t before = steps();
    key("right");
    key("down", {.shift = true});
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(item_in(document(), 10).bounds, (geometry::Rect{100, 100, 120, 120}));
}

TEST_F(CanvasInput, DragsLeaveAnItemOnALockedLayerWhereItIs) {
    struct Case {
        const char* name;
        double dx, dy;  // the press, from the item's bottom-right corner
    };
    for (const Case c : {Case{"resize handle", 0, 0}, Case{"corner turn", 12, 12}, Case{"move", -10, -10}}) {
        SCOPED_TRACE(c.name);
        doc_format::DocumentState state = pointer::testing::pointer_state();
        state.layout.layers[0].locked = true;
        open(std::move(state));
        run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
        const std::size_t before = steps();
        const double px = placement().x + 120 + c.dx, py = placement().y + 120 + c.dy;
        const geometry::Point from = canvas::doc_to_screen(viewport(), px, py);
        press(static_cast<float>(from.x), static_cast<float>(from.y));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            pointer::update_gesture(e, {px + 30, py - 40}, false, 0.0, w, cx);
            canvas_edit::canvas_release(e, w, cx);
        });
        EXPECT_EQ(steps(), before);
        EXPECT_EQ(item_in(document(), 10).bounds, (geometry::Rect{100, 100, 120, 120}));
        EXPECT_TRUE(item_in(document(), 10).transform.is_identity());
    }
}

TEST_F(CanvasInput, AMoveDragOverALockedAndAnUnlockedItemMovesOnlyTheUnlockedOne) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Item locked = pointer::testing::box(11, {200, 100, 240, 140});
    locked.locked = true;
    state.layout.pages.make_mut(0).items.make_mut().push_back(std::move(locked));
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {11, 10}, cx); });
    const double px = placement().x + 110, py = placement().y + 110;
    const geometry::Point from = canvas::doc_to_screen(viewport(), px, py);
    press(static_cast<float>(from.x), static_cast<float>(from.y));
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        pointer::update_gesture(e, {px + 30, py + 40}, false, 0.0, w, cx);
        canvas_edit::canvas_release(e, w, cx);
    });
    EXPECT_EQ(item_in(document(), 10).bounds, (geometry::Rect{130, 140, 150, 160}));
    EXPECT_EQ(item_in(document(), 11).bounds, (geometry::Rect{200, 100, 240, 140}));
}

TEST_F(CanvasInput, TheEyedropperPressGivesTheSelectionTheLookUnderThePointer) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Item red = pointer::testing::box(11, {200, 100, 240, 140});
    red.appearance.fill = model::Solid{model::Color{model::Rgb{1, 0, 0}}, 1};
    red.appearance.opacity = 0.5f;
    state.layout.pages.make_mut(0).items.make_mut().push_back(red);
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.tool = Tool{ToolKind::Eyedropper};
        set_selection(e, {10}, cx);
    });
    const std::size_t before = steps();
    press(500, 500);
    EXPECT_EQ(steps(), before) << "nothing under the pointer";
    press(220, 120);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(label(steps() - 1), "Look");
    EXPECT_EQ(item_in(document(), 10).appearance.fill, red.appearance.fill);
    EXPECT_EQ(item_in(document(), 10).appearance.opacity, 0.5f);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{10})) << "the selection stays";
}

TEST_F(CanvasInput, TheTextToolPutsTextAlongAShapesEdgeElseDrawsAFrame) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.tool = Tool{ToolKind::Text}; });
    const std::size_t before = steps();
    press(110, 110);
    EXPECT_EQ(steps(), before) << "inside the box, away from its edge";
    ASSERT_TRUE(read().gesture);
    EXPECT_TRUE(std::holds_alternative<CreateGesture>(*read().gesture));
    EXPECT_TRUE(std::holds_alternative<model::Shape>(item_in(document(), 10).kind));

    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture.reset(); });
    press(100, 110);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(label(steps() - 1), "Text Along a Shape");
    const auto* frame = std::get_if<model::TextFrame>(&item_in(document(), 10).kind);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->path);
    EXPECT_EQ(model::find_story(document(), frame->story)->frames, (std::vector<model::Id>{10}));
    EXPECT_EQ(caret().story, frame->story);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{10}));
    EXPECT_FALSE(read().gesture) << "no frame is drawn as well";
}

model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item item = pointer::testing::box(id, bounds);
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    return item;
}

void add_story(model::Document& d, model::Id id, std::string text, std::vector<model::Id> frames) {
    model::Story story;
    story.id = id;
    story.blocks = {editor::testing::paragraph(std::move(text))};
    story.frames = std::move(frames);
    d.stories.push_back(base::Cow<model::Story>(std::move(story)));
}

TEST_F(CanvasInput, AThreadContinuedIntoAnotherChainsEmptyFrameLeavesThatChain) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    d.pages.make_mut(0).items = model::ItemList(std::vector{text_frame(50, 60, {10, 10, 90, 90}),
                                                            text_frame(51, 61, {10, 200, 90, 290}),
                                                            text_frame(52, 61, {200, 200, 290, 290})});
    add_story(d, 60, "overset text", {50});
    add_story(d, 61, " ", {51, 52});
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext&) { e.pending_thread = 60; });
    press(250, 250);
    EXPECT_FALSE(read().pending_thread);
    EXPECT_EQ(label(steps() - 1), "Continue text");
    EXPECT_EQ(model::find_story(document(), 60)->frames, (std::vector<model::Id>{50, 52}));
    EXPECT_EQ(model::find_story(document(), 61)->frames, (std::vector<model::Id>{51}));
    EXPECT_EQ(std::get<model::TextFrame>(item_in(document(), 52).kind).story, 60u);
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{52}));

    // A frame that holds text is not taken: a new frame in the page's column.
    run([](Editor& e, gui::Window&, EditorContext&) { e.pending_thread = 61; });
    press(50, 50);
    const auto& frames = model::find_story(document(), 61)->frames;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames.back(), 50u);
    EXPECT_EQ(std::get<model::TextFrame>(item_in(document(), 50).kind).story, 60u);
}

// A frame made by a click after the red plus takes the room between the items above and below the
// click in its column; clicked on an item, it starts at the click.
TEST_F(CanvasInput, AContinuedFrameTakesTheRoomAroundTheClickNotTheWholeColumn) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    const model::Rect column = model::content_box(d, 0);
    d.pages.make_mut(0).items = model::ItemList(
        std::vector{text_frame(50, 60, {column.x0, column.y0, column.x1, column.y0 + 150}),
                    pointer::testing::box(11, {column.x0, column.y0 + 350, column.x1, column.y0 + 450})});
    add_story(d, 60, "overset text", {50});
    open(std::move(state));
    const auto click = [&](double y) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.pending_thread = 60; });
        const layout::scene::PagePlacement page = placement();
        press(static_cast<float>(page.x + (column.x0 + column.x1) / 2), static_cast<float>(page.y + y));
        return item_in(document(), model::find_story(document(), 60)->frames.back()).bounds;
    };
    const model::Rect between = click(column.y0 + 250);
    EXPECT_DOUBLE_EQ(between.y0, column.y0 + 150) << "below the frame above";
    EXPECT_DOUBLE_EQ(between.y1, column.y0 + 350) << "above the box below";
    EXPECT_DOUBLE_EQ(between.x0, column.x0);
    EXPECT_DOUBLE_EQ(between.x1, column.x1);
    const model::Rect on_the_box = click(column.y0 + 400);
    EXPECT_DOUBLE_EQ(on_the_box.y0, column.y0 + 400) << "from the click";
    EXPECT_DOUBLE_EQ(on_the_box.y1, column.y1);
}

TEST_F(CanvasInput, DraggingAPictureOverATableMovesThePictureAndLeavesEveryRow) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    model::Item picture = pointer::testing::box(51, {40, 40, 250, 200});
    picture.kind = model::ImageFrame{};
    d.pages.make_mut(0).items = model::ItemList(std::vector{text_frame(50, 60, {36, 36, 300, 300}), picture});
    model::Table table;
    table.columns = {100, 100};
    table.rows = {20, 20, 20, 20};
    for (std::uint64_t r = 0; r < 4; ++r)
        for (std::uint64_t c = 0; c < 2; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            table.cells.push_back(cell);
        }
    model::Story story;
    story.id = 60;
    story.blocks = {editor::testing::paragraph("above"), table};
    story.frames = {50};
    d.stories.push_back(base::Cow<model::Story>(story));
    const doc_format::DocumentState state_before = doc_format::clone_document_state(state);
    open(std::move(state));
    const model::Table before = std::get<model::Table>(model::find_story(document(), 60)->blocks[1]);
    const auto layout = run([](Editor& e, gui::Window&, EditorContext&) { return *clone_current_layout(e); });
    ASSERT_TRUE(layout.composition);
    const auto& cells = layout.composition->front().table_layouts.at(0).cells;
    const auto first = std::ranges::find_if(cells, [](const auto& c) { return c.row == 1 && c.column == 0; });
    ASSERT_NE(first, cells.end());
    const double at_x = placement().x + (first->left + first->right) / 2;
    const double at_y = placement().y + first->bottom;

    for (const bool editing_text : {false, true}) {
        open(doc_format::clone_document_state(state_before));
        if (editing_text) tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
        const model::Rect start = item_in(document(), 51).bounds;
        const geometry::Point from = canvas::doc_to_screen(viewport(), at_x, at_y);
        press(static_cast<float>(from.x), static_cast<float>(from.y));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            pointer::update_gesture(e, {at_x + 30, at_y + 30}, false, 0.0, w, cx);
            pointer::update_gesture(e, {at_x + 30, at_y + 40}, false, 0.0, w, cx);
            canvas_edit::canvas_release(e, w, cx);
        });
        EXPECT_EQ(std::get<model::Table>(model::find_story(document(), 60)->blocks[1]), before)
            << (editing_text ? "with the caret in the table's story" : "with the selection tool");
        EXPECT_NEAR(item_in(document(), 51).bounds.y0, start.y0 + 40, 1e-6) << "the picture moved";
        EXPECT_NEAR(item_in(document(), 51).bounds.x0, start.x0 + 30, 1e-6);
    }
}

TEST_F(CanvasInput, TheThreadingHintGoesOnceTheThreadIsMadeOrGivenUp) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    d.pages.make_mut(0).items = model::ItemList(
        std::vector{text_frame(50, 60, {10, 10, 90, 90}), text_frame(51, 61, {10, 200, 90, 290})});
    add_story(d, 60, "overset text", {50});
    add_story(d, 61, "", {51});
    open(std::move(state));
    const std::string hint(texts::current_texts<texts::Catalogue>().canvas_input_continue_hint);
    const auto toast = [&]() -> std::string {
        if (!h.app.has_global<ui::ToastState>() || !h.app.global<ui::ToastState>().current) return "";
        return h.app.global<ui::ToastState>().current->message;
    };
    const auto ask_for_thread = [&] {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            e.pending_thread = 60;
            ui::show_toast({hint}, cx.app());
        });
        ASSERT_EQ(toast(), hint);
    };
    // Well within the toast's own time.
    ask_for_thread();
    press(50, 250);
    ASSERT_EQ(model::find_story(document(), 60)->frames, (std::vector<model::Id>{50, 51}));
    EXPECT_EQ(toast(), "");
    ask_for_thread();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_cancel_tool(e, {}, w, cx); });
    EXPECT_FALSE(read().pending_thread);
    EXPECT_EQ(toast(), "");
    // Another message is not taken for it.
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.pending_thread = 60;
        ui::show_toast({"Saved."}, cx.app());
    });
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_cancel_tool(e, {}, w, cx); });
    EXPECT_EQ(toast(), "Saved.");
}

TEST_F(CanvasInput, WhileATemplateIsEditedAThreadContinuesOnTheTemplate) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    d.pages.make_mut(0).items.make_mut().push_back(text_frame(50, 60, {10, 10, 90, 90}));
    d.masters.back().right.items = model::ItemList(std::vector{text_frame(51, 61, {200, 200, 290, 290})});
    add_story(d, 60, "overset text", {50});
    add_story(d, 61, "", {51});
    open(std::move(state));
    ASSERT_EQ(document().masters.back().id, 20u);
    tab().history().edited_template = 20;
    const std::size_t page_items = document().pages[0].items->size();

    run([](Editor& e, gui::Window&, EditorContext&) { e.pending_thread = 60; });
    press(250, 250);
    EXPECT_EQ(model::find_story(document(), 60)->frames, (std::vector<model::Id>{50, 51}));
    EXPECT_FALSE(model::find_story(document(), 61)) << "its only frame left it";

    run([](Editor& e, gui::Window&, EditorContext&) { e.pending_thread = 60; });
    press(400, 500);
    const auto& frames = model::find_story(document(), 60)->frames;
    ASSERT_EQ(frames.size(), 3u);
    const auto& template_items = *document().masters.back().right.items;
    ASSERT_EQ(template_items.size(), 2u) << "the new frame is the template's";
    EXPECT_EQ(template_items.back().id, frames.back());
    EXPECT_EQ(document().pages[0].items->size(), page_items) << "the page is untouched";
    EXPECT_EQ(tab().history().selection, (std::vector<model::Id>{frames.back()}));
}

// Story 60 of ten words in frame 50, a column narrow enough to take a few words a line.
doc_format::DocumentState narrow_column_state() {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    state.layout.pages.make_mut(0).items =
        model::ItemList(std::vector{text_frame(50, 60, {10, 10, 70, 400})});
    model::Story story;
    story.id = 60;
    story.blocks = {editor::testing::paragraph("one two three four five six seven eight nine ten")};
    story.frames = {50};
    state.layout.stories.push_back(base::Cow<model::Story>(story));
    return state;
}

// Story 60 threaded through frames 50 on, one a page, with more text than they hold.
doc_format::DocumentState threaded_story_state(std::size_t pages, std::size_t paragraphs,
                                               model::Rect frame_bounds) {
    doc_format::DocumentState state = pointer::testing::pointer_state();
    model::Document& d = state.layout;
    d.pages.resize(pages);
    model::Story story;
    story.id = 60;
    story.blocks = {editor::testing::paragraph("Chapter 1")};
    for (std::size_t i = 0; i < paragraphs; ++i)
        story.blocks.push_back(editor::testing::paragraph(
            "Paragraph " + std::to_string(i) + " runs on for a few words so that each takes lines."));
    for (std::size_t page = 0; page < pages; ++page) {
        const model::Id frame = 50 + page;
        d.pages.make_mut(page).items = model::ItemList(std::vector{text_frame(frame, 60, frame_bounds)});
        story.frames.push_back(frame);
    }
    d.stories.push_back(base::Cow<model::Story>(story));
    return state;
}

doc_format::DocumentState five_frame_thread_state() {
    return threaded_story_state(5, 60, {36, 36, 300, 400});
}

TEST_F(CanvasInput, AClickOnTheThirdFrameOfAThreadPutsTheCaretAtTheClickedCharacter) {
    open(five_frame_thread_state());
    set_view(0.25);
    const auto layout = run([](Editor& e, gui::Window&, EditorContext&) { return *clone_current_layout(e); });
    ASSERT_TRUE(layout.composition);
    const layout::compose::ComposedStory& composed = layout.composition->front();
    const layout::compose::StoryLine* first_on_third = nullptr;
    for (const layout::compose::StoryLine& line : composed.lines)
        if (line.chain_frame == 2 && first_on_third == nullptr) first_on_third = &line;
    ASSERT_NE(first_on_third, nullptr) << "the text reaches the third frame";
    const auto third = std::ranges::find(layout.placements, 2u, &layout::scene::PagePlacement::page_index);
    ASSERT_NE(third, layout.placements.end());

    for (const ToolKind tool : {ToolKind::Text, ToolKind::Selection}) {
        tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
        run([&](Editor& e, gui::Window&, EditorContext&) { e.tool.kind = tool; });
        const auto drawn = layout::compose::caret_geometry(
            *layout.document, composed, model::find_story(document(), 60)->blocks,
            {first_on_third->block, first_on_third->line.start});
        ASSERT_TRUE(drawn);
        const geometry::Point at = canvas::doc_to_screen(viewport(), third->x + drawn->top.x + 0.5,
                                                         third->y + (drawn->top.y + drawn->bottom.y) / 2);
        press(static_cast<float>(at.x), static_cast<float>(at.y));
        ASSERT_TRUE(tab().caret) << "tool " << static_cast<int>(tool);
        EXPECT_EQ(caret().head, (TextPos{first_on_third->block, first_on_third->line.start}))
            << "tool " << static_cast<int>(tool) << ": the first character of the third frame";
        EXPECT_EQ(tab().current_page, 2u);
    }
}

TEST_F(CanvasInput, AClickOnPage3Or250OfALongThreadPutsTheCaretAtTheClickedCharacter) {
    // Frames a few lines high, so the story runs through all 260 pages.
    open(threaded_story_state(260, 900, {36, 36, 300, 80}));
    set_view(0.25);
    const auto layout = run([](Editor& e, gui::Window&, EditorContext&) { return *clone_current_layout(e); });
    ASSERT_TRUE(layout.composition);
    const layout::compose::ComposedStory& composed = layout.composition->front();
    ASSERT_EQ(composed.frames.size(), 260u);
    for (const std::uint64_t page : {2u, 249u}) {
        // The third character of the second line on the page.
        const layout::compose::StoryLine* line = nullptr;
        int seen = 0;
        for (const layout::compose::StoryLine& l : composed.lines)
            if (composed.frames.at(l.chain_frame).page_index == page && ++seen == 2) {
                line = &l;
                break;
            }
        ASSERT_NE(line, nullptr) << "the text reaches page " << page + 1;
        const auto clusters = text_engine::line_clusters(line->line);
        ASSERT_GT(clusters.size(), 3u);
        const auto shown =
            std::ranges::find(layout.placements, page, &layout::scene::PagePlacement::page_index);
        ASSERT_NE(shown, layout.placements.end());
        const auto map = layout::compose::paragraph_offset_map(
            *layout.document, composed.texts, model::find_story(document(), 60)->blocks, line->block);
        ASSERT_TRUE(map);
        const TextPos third{
            line->block, static_cast<std::size_t>(layout::compose::text_offset_of(*map, clusters[2].start))};
        const auto drawn = layout::compose::caret_geometry(*layout.document, composed,
                                                           model::find_story(document(), 60)->blocks, third);
        ASSERT_TRUE(drawn);
        const geometry::Point at = canvas::doc_to_screen(viewport(), shown->x + drawn->top.x + 0.3,
                                                         shown->y + (drawn->top.y + drawn->bottom.y) / 2);
        tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
        press(static_cast<float>(at.x), static_cast<float>(at.y));
        ASSERT_TRUE(tab().caret);
        EXPECT_EQ(caret().head, third) << "page " << page + 1;
        EXPECT_EQ(tab().current_page, page);
    }
}

TEST_F(CanvasInput, UpAndDownStepBetweenComposedLines) {
    open(narrow_column_state());
    tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
    key("down");
    const TextPos second = caret().head;
    EXPECT_EQ(second.paragraph, 0u);
    EXPECT_GT(second.offset, 0u);
    EXPECT_LT(second.offset, 20u) << "one line down, not the story's end";
    key("up");
    EXPECT_EQ(caret().head, (TextPos{0, 0}));
    key("up");
    EXPECT_EQ(caret().head, (TextPos{0, 0})) << "past the first line: the paragraph's start";
}

TEST_F(CanvasInput, ACaretKeyPastTheViewsEdgeMovesTheViewBeforeTheNextDraw) {
    open(narrow_column_state());
    tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
    const double height = placement().y + 60;
    set_view(1.0, {{0, 0}, {800, static_cast<float>(height)}});
    const auto segment = [&] {
        return run([](Editor& e, gui::Window&, EditorContext& cx) {
            return *text::caret_view_segment(e, e.current()->caret->head, cx.app());
        });
    };
    const auto reveal = [&] {
        return run(
            [](Editor& e, gui::Window&, EditorContext& cx) { return text::reveal_caret(e, cx.app()); });
    };
    key("end");
    EXPECT_FALSE(reveal()) << "Home and End leave the view";
    // The story's end lies below the view: the key itself moves the view, so the frame it asks for is
    // the only one, and the draw finds nothing left to move.
    key("down", {.control = true});
    EXPECT_LT(viewport().pan_y, 0);
    EXPECT_GE(segment().top.y, 0);
    EXPECT_LE(segment().bottom.y, height);
    EXPECT_FALSE(read().reveal_caret);
    EXPECT_FALSE(reveal());
    key("up", {.control = true});
    EXPECT_GE(segment().top.y, 0) << "and back up to the story's start";
    EXPECT_FALSE(reveal());
}

TEST_F(CanvasInput, AnEditAtACaretScrolledOutOfTheViewBringsTheCaretBackIntoIt) {
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"a typed letter", [&] { type("x"); }},
        {"a paragraph break", [&] { key("enter"); }},
        {"backspace", [&] { key("backspace"); }},
        {"delete", [&] { key("delete"); }},
    };
    for (const auto& edit : edits) {
        open(narrow_column_state());
        set_view(1.0);
        tab().caret = TextCaret{50, 60, {0, 3}, {0, 3}};
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.canvas.update(cx.app(), [](canvas::view::TileCanvas& c, auto& ccx) {
                canvas::view::canvas_pan_by(c, ccx, 0, 5000);  // the page far above the view
            });
        });
        edit.edit();
        // A key moves the view itself; a typed letter waits for the draw.
        (void)run([](Editor& e, gui::Window&, EditorContext& cx) { return text::reveal_caret(e, cx.app()); });
        EXPECT_FALSE(read().reveal_caret) << edit.what;
        const auto at = run([](Editor& e, gui::Window&, EditorContext& cx) {
            return text::caret_view_segment(e, e.current()->caret->head, cx.app());
        });
        ASSERT_TRUE(at) << edit.what;
        EXPECT_GE(at->top.y, 0) << edit.what;
        EXPECT_LE(at->bottom.y, 600) << edit.what;
    }
}

TEST_F(CanvasInput, TheCurrentPageFollowsAViewMovedToTheCaret) {
    // The page under the view's centre is the one the status bar and the pages strip show.
    const auto centre_page = [&] {
        const canvas::Viewport& v = viewport();
        const geometry::Point c = canvas::screen_to_doc(v, v.view_width / 2, v.view_height / 2);
        const auto placements =
            run([](Editor& e, gui::Window&, EditorContext&) { return clone_current_layout(e)->placements; });
        return canvas::page_at_point(placements, c.x, c.y)->page_index;
    };
    const auto reveal = [&] {
        return run(
            [](Editor& e, gui::Window&, EditorContext& cx) { return text::reveal_caret(e, cx.app()); });
    };
    // The current page just before what moves the view to the caret.
    std::size_t before = 0;
    const struct {
        const char* what;
        std::function<void()> move;
    } moves[] = {
        {"a letter typed with the view scrolled far below the caret",
         [&] {
             scroll(-400);
             before = tab().current_page;
             type("x");
         }},
        {"an arrow key past the view's edge",
         [&] {
             before = tab().current_page;
             key("down", {.control = true});
         }},
        {"undo of an edit on a far page",
         [&] {
             key("down", {.control = true});
             reveal();
             type("x");
             scroll(2000);
             before = tab().current_page;
             run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
         }},
    };
    for (const auto& move : moves) {
        open(threaded_story_state(40, 20, {36, 36, 300, 80}));
        set_view(1.0);
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.canvas.update(cx.app(), [](canvas::view::TileCanvas& c, auto&) {
                c.viewport.view_width = 800;
                c.viewport.view_height = 600;
            });
        });
        tab().caret = TextCaret{50, 60, {0, 0}, {0, 0}};
        move.move();
        // A key moves the view itself; what came otherwise waits for the draw.
        (void)reveal();
        EXPECT_FALSE(read().reveal_caret) << move.what;
        EXPECT_NE(centre_page(), before) << move.what << ": the view moved to another page";
        EXPECT_EQ(tab().current_page, centre_page()) << move.what;
    }
}

TEST_F(CanvasInput, FieldTextAndCanvasLabelsStayInTheLanguageTheyWereMadeIn) {
    using Edit = std::function<void(Editor&, gui::Window&, EditorContext&)>;
    const struct {
        std::string label;
        Edit edit;
    } cases[] = {
        {"Resize", [](Editor& e, gui::Window& w,
                      EditorContext& cx) { set_object_geometry(e, w, cx, 10, "geo-w", 50); }},
        {"Type size",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             e.current()->caret = TextCaret{std::nullopt, 40, {0, 0}, {0, 5}};
             text::set_type_size(e, 20, w, cx);
         }},
        {"Shape",
         [](Editor& e, gui::Window& w, EditorContext& cx) {
             e.tool = shape_tool(ShapeTool::Rectangle);
             e.snap_active = false;
             canvas_edit::begin_create_drag(e, 300, 300);
             std::get<CreateGesture>(*e.gesture).current = {360, 340};
             canvas_edit::canvas_release(e, w, cx);
         }},
    };
    for (const auto& c : cases) {
        open_text();
        tab().caret.reset();
        const std::size_t before = steps();
        run(c.edit);
        ASSERT_EQ(steps(), before + 1) << c.label;
        texts::set_ui_language(texts::Language::German);
        EXPECT_EQ(label(steps() - 1), c.label);
        texts::set_ui_language(texts::Language::English);
    }
}

TEST_F(CanvasInput, WithoutADocumentTheCanvasAndZoomCommandsChangeNothing) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.tabs.clear();
        e.current_tab.reset();
    });
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        on_canvas_press(e, {gui::MouseButton::Left, {100, 100}, {}, 1, std::nullopt}, w, cx);
        on_canvas_key(e, {"right", "", {}, false}, w, cx);
        on_canvas_key(e, {"backspace", "", {}, false}, w, cx);
        editor::on_zoom_in(e, quirel::ZoomIn{}, w, cx);
        editor::on_zoom_out(e, quirel::ZoomOut{}, w, cx);
        editor::on_actual_size(e, quirel::ActualSize{}, w, cx);
    });
    EXPECT_TRUE(read().tabs.empty());
    EXPECT_FALSE(read().gesture);
    EXPECT_EQ(viewport().zoom, 1);
    EXPECT_FALSE(viewport().animation);
    EXPECT_FALSE(h.app.has_global<ui::ToastState>() && h.app.global<ui::ToastState>().current);
}

struct CanvasDrop : editor::testing::EditorFixture {
    void drop(const std::string& name) {
        std::vector<std::filesystem::path> paths{folder.path() / name};
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_canvas_drop(e, paths, w, cx); });
    }
    std::optional<ui::Toast> toast() {
        if (!h.app.has_global<ui::ToastState>()) return std::nullopt;
        return h.app.global<ui::ToastState>().current;
    }
    void clear_toast() {
        if (h.app.has_global<ui::ToastState>())
            h.app.update_global<ui::ToastState>([](ui::ToastState& s, gui::App&) { s.current.reset(); });
    }
};

TEST_F(CanvasDrop, EachPathIsPlacedOpenedOrRefusedByItsExtension) {
    const std::string refusal =
        "This kind of file can’t be used here. Try a page document, IDML, DOCX, RTF, Markdown, text, or a "
        "picture.";
    enum Doc { None, Open, Caret };
    enum Outcome { Placed, Opened, Refused };
    const struct {
        std::string name;
        Doc doc;
        Outcome outcome;
    } cases[] = {
        {"photo.JPG", Open, Placed}, {"photo.JPG", None, Refused}, {"notes.md", Caret, Placed},
        {"notes.md", None, Opened},  {".hidden", Open, Refused},   {"a.xyz", Open, Refused},
        {"a.qrlb", Open, Placed},
    };
    for (const auto& c : cases) {
        while (!read().tabs.empty())
            run([](Editor& e, gui::Window&, EditorContext&) {
                e.tabs.clear();
                e.current_tab.reset();
            });
        if (c.doc != None) open();
        if (c.doc == Caret) tab().caret = TextCaret{std::nullopt, 30, {1, 0}, {1, 0}};
        std::ofstream(folder.path() / c.name) << "x";
        clear_toast();
        const int opens = log->opens;
        drop(c.name);
        const auto shown = toast();
        switch (c.outcome) {
            case Refused:
                ASSERT_TRUE(shown) << c.name;
                EXPECT_EQ(shown->message, refusal) << c.name;
                EXPECT_TRUE(shown->sticky) << c.name;
                break;
            case Opened:
                EXPECT_EQ(log->opens, opens + 1) << c.name;
                break;
            case Placed:
                EXPECT_EQ(log->opens, opens) << c.name;
                EXPECT_TRUE(!shown || shown->message != refusal) << c.name;
                break;
        }
    }
}

}  // namespace
}  // namespace quirel_app::editor::handlers
