#include <memory>
#include <string>

#include "canvas/view/tile_canvas.hpp"
#include "gui/events.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "quirel_app/editor/text/text_input.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::TextPos;

// The editor's input handler installed for a focused canvas.
struct TextInput : TextFixture {
    void install() {
        h.window().focus(read().canvas_focus);
        text::handle_canvas_input(editor, h.window(), h.app);
    }
    void compose(std::string text, int cursor) {
        h.window().dispatch_composition({std::move(text), cursor}, h.app);
    }
    void commit(std::string text) { h.window().dispatch_text_input({std::move(text)}, h.app); }
};

TEST_F(TextInput, TextReachesTheEditorOnlyWhileTheCanvasHasTheFocus) {
    open_story({paragraph("ab")});
    put_caret({0, 2});
    install();
    commit("c");
    h.window().focus(read().root_focus);
    commit("d");
    EXPECT_EQ(plain(), "abc");
}

TEST_F(TextInput, EachCompositionReplacesTheMarkedTextAndConfirmingUnmarksIt) {
    open_story({paragraph("ab")});
    put_caret({0, 1});
    install();
    compose("k", 1);
    EXPECT_EQ(plain(), "akb");
    EXPECT_EQ(text::marked_text_range(read()), (text::Utf16Range{1, 2}));
    compose("\u304B\u304D", 3);
    EXPECT_EQ(plain(), "a\u304B\u304Db");
    EXPECT_EQ(text::marked_text_range(read()), (text::Utf16Range{1, 3}));
    EXPECT_EQ(tab().caret->head, (TextPos{0, 4}));  // the cursor's byte 3 inside the composition
    commit("\u66F8");
    EXPECT_EQ(plain(), "a\u66F8b");
    EXPECT_FALSE(text::marked_text_range(read()));
    EXPECT_EQ(tab().caret->head, (TextPos{0, 4}));
}

TEST_F(TextInput, AnEmptyCompositionRemovesTheMarkedText) {
    open_story({paragraph("ab")});
    put_caret({0, 1});
    install();
    compose("xy", 2);
    compose("", 0);
    EXPECT_EQ(plain(), "ab");
    EXPECT_FALSE(read().marked_range);
}

TEST_F(TextInput, UnmarkKeepsTheText) {
    open_story({paragraph("ab")});
    put_caret({0, 1});
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        text::replace_and_mark_text(e, std::nullopt, "xy", std::nullopt, w, cx);
        text::unmark_text(e);
    });
    EXPECT_EQ(plain(), "axyb");
    EXPECT_FALSE(read().marked_range);
}

TEST_F(TextInput, BackwardsSelectionReportsTheForwardRangeWithTheFlag) {
    open_story({paragraph("\U0001F600abc")});
    put_caret({0, 6}, {0, 4});
    EXPECT_EQ(text::selected_text_range(read()), (text::SelectedTextRange{{2, 4}, true}));
    put_caret({0, 4}, {0, 6});
    EXPECT_EQ(text::selected_text_range(read()), (text::SelectedTextRange{{2, 4}, false}));
    const auto got = text::text_for_range(read(), {1, 3});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "a");
    EXPECT_EQ(got->range, (text::Utf16Range{2, 3}));
}

TEST_F(TextInput, WithoutACaretEveryAnswerIsNone) {
    open_story({paragraph("ab")});
    EXPECT_FALSE(text::selected_text_range(read()));
    EXPECT_FALSE(text::text_for_range(read(), {0, 1}));
    install();
    commit("x");
    EXPECT_EQ(plain(), "ab");
}

TEST_F(TextInput, CaretBoundsAreOnePixelWideAtTheSelectionStart) {
    doc_format::DocumentState state = story_state({paragraph("hello")});
    layout::model::Item frame = shape(60);
    layout::model::TextFrame text_frame;
    text_frame.story = kStory;
    frame.kind = text_frame;
    frame.bounds = {0, 0, 300, 200};
    state.layout.pages.make_mut(0).items = layout::model::ItemList(std::vector{frame});
    auto& story = *layout::model::find_story_mut(state.layout, kStory);
    story.frames = {60};
    open(doc_format::document_from_layout(std::move(state.layout)));
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.canvas.update(cx.app(), [](canvas::view::TileCanvas& c, auto&) {
            c.bounds_cell->bounds = gui::Bounds{{10, 20}, {800, 600}};
        });
    });
    put_caret({0, 3}, {0, 1});
    install();
    const auto start = h.window().input_handler()->caret_bounds();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->size.width, 1.0f);
    EXPECT_GE(start->size.height, 1.0f);
    put_caret({0, 0});
    const auto home = h.window().input_handler()->caret_bounds();
    ASSERT_TRUE(home);
    EXPECT_LT(home->origin.x, start->origin.x);
    EXPECT_GE(home->origin.x, 10.0f);
    tab().caret.reset();
    EXPECT_FALSE(h.window().input_handler()->caret_bounds());
}

}  // namespace
}  // namespace quirel_app::editor::testing
