#include <string>

#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::TextPos;
using text::TypingStep;

struct Typing : TextFixture {
    void type(std::string_view s, TypingStep step = TypingStep::MayMerge) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            text::insert_text_at_caret(e, s, w, cx, step);
        });
    }
};

TEST_F(Typing, ShortTextsMergeLongerOnesAndCutsDoNot) {
    open_story({paragraph("ab")});
    put_caret({0, 2});
    const std::size_t before = steps();
    type("x");
    advance(std::chrono::milliseconds(100));
    type("y");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_typing));
    type("xyz");
    EXPECT_EQ(steps(), before + 2);
    type("q");
    put_caret({0, 0}, {0, 1});
    type("", TypingStep::OwnStep);
    EXPECT_EQ(steps(), before + 4);
    EXPECT_EQ(plain(), "bxyxyzq");
}

TEST_F(Typing, CrLfSplitsOnceAndTheCaretEndsBehind) {
    open_story({paragraph("")});
    put_caret({0, 0});
    type("word\r\nword");
    ASSERT_EQ(story().blocks.size(), 2u);
    EXPECT_EQ(plain(), "word\u2029word");
    EXPECT_EQ(tab().caret->head, (TextPos{1, 4}));
}

TEST_F(Typing, EmptyTextAtACollapsedCaretAddsNoStep) {
    open_story({paragraph("ab")});
    put_caret({0, 1});
    const std::size_t before = steps();
    type("");
    EXPECT_EQ(steps(), before);
}

TEST_F(Typing, TwoScalarValuesMayMergeThreeNot) {
    open_story({paragraph("")});
    put_caret({0, 0});
    const std::size_t before = steps();
    type("x");
    type("e\u0301");
    EXPECT_EQ(steps(), before + 1);
    type("e\u0301z");
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(Typing, BackwardsSelectionIsReplaced) {
    open_story({paragraph("hello")});
    put_caret({0, 4}, {0, 1});
    type("a");
    EXPECT_EQ(plain(), "hao");
    EXPECT_EQ(tab().caret->head, (TextPos{0, 2}));
}

TEST_F(Typing, LabeledInsertTakesTheAnchorAsStartAndNeverMerges) {
    open_story({paragraph("teh cat")});
    put_caret({0, 7});
    const std::size_t before = steps();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        text::insert_text_labeled(e, TextCaret{std::nullopt, kStory, {0, 0}, {0, 3}}, "the", w, cx);
    });
    EXPECT_EQ(plain(), "the cat");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_spelling_fix));
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        text::insert_text_labeled(e, TextCaret{std::nullopt, kStory, {0, 3}, {0, 0}}, "!", w, cx);
    });
    EXPECT_EQ(plain(), "the! cat");
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        text::insert_text_labeled(e, std::nullopt, "x", w, cx);
    });
    EXPECT_FALSE(tab().caret);
    EXPECT_EQ(plain(), "the! cat");
}

TEST_F(Typing, MissingStoryChangesNothing) {
    open_story({paragraph("ab")});
    tab().caret = TextCaret{std::nullopt, 999, {0, 0}, {0, 0}};
    const std::size_t before = steps();
    type("x");
    EXPECT_EQ(steps(), before);
}

TEST(CleanTypedText, DropsControlsAndLimitsLength) {
    EXPECT_EQ(text::clean_typed_text("a\fb\ac\u0085d\te\nf\u2029g\x7F"), "abcd\te\nf\ng");
    EXPECT_EQ(text::clean_typed_text(std::string(100'001, 'x')).size(), 100'000u);
    EXPECT_EQ(text::clean_typed_text("\u00e9" + std::string(100'000, 'x')).size(), 100'001u);
}

struct StoryText : Typing {
    std::optional<std::pair<std::size_t, std::size_t>> edit(
        std::optional<std::pair<std::size_t, std::size_t>> r, std::string_view s) {
        return run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            return text::edit_caret_story_text(e, r, s, w, cx);
        });
    }
};

TEST_F(StoryText, Utf16RangesAfterAnEmojiLandOnItsEnd) {
    open_story({paragraph("\U0001F600b")});
    put_caret({0, 5});
    const auto inserted = edit(std::pair<std::size_t, std::size_t>{1, 2}, "x");
    EXPECT_EQ(plain(), "\U0001F600xb");
    EXPECT_EQ(inserted, (std::pair<std::size_t, std::size_t>{4, 5}));
}

TEST_F(StoryText, LongTextsMergeWithoutLineFeedAndPastedLinesStandAlone) {
    open_story({paragraph("ab")});
    put_caret({0, 2});
    const std::size_t before = steps();
    edit(std::nullopt, "c");
    edit(std::nullopt, "def");
    EXPECT_EQ(steps(), before + 1);
    edit(std::nullopt, "one\ntwo");
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(tab().caret->head, (TextPos{1, 3}));
    EXPECT_EQ(plain(), "abcdefone\u2029two");
}

TEST_F(StoryText, TextOfOneHundredThousandAndOneCharactersInsertsTheFirstHundredThousand) {
    open_story({paragraph("")});
    put_caret({0, 0});
    edit(std::nullopt, std::string(100'001, 'x'));
    EXPECT_EQ(plain().size(), 100'000u);
}

TEST_F(StoryText, WithoutACaretNothingHappens) {
    open_story({paragraph("ab")});
    EXPECT_FALSE(edit(std::nullopt, "x"));
    EXPECT_EQ(plain(), "ab");
}

}  // namespace
}  // namespace quirel_app::editor::testing
