#include <string>

#include "layout/compose/story_queries.hpp"
#include "quirel_app/editor/story_editor/story_editor_edit.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::Para;
using layout::model::TextPos;

const Para& para_of(const layout::model::BlockList& blocks, std::size_t i) {
    return std::get<Para>(blocks[i]);
}

layout::model::Para with_bold_word() {
    Para p = paragraph("a ");
    layout::model::Run bold;
    bold.text = "bold";
    bold.props->font = layout::model::FontRequest{"Helvetica", 700, false, 100};
    p.runs.push_back(bold);
    layout::model::Run rest;
    rest.text = " old end";
    p.runs.push_back(rest);
    return p;
}

TEST(StoryEditorText, OneChangedWordKeepsTheBoldWordBeforeIt) {
    layout::model::BlockList blocks = {paragraph("one"), with_bold_word(), paragraph("three")};
    EXPECT_TRUE(story_editor::apply_story_text(blocks, "one\na bold new end\nthree"));
    ASSERT_EQ(blocks.size(), 3u);
    const Para& p = para_of(blocks, 1);
    EXPECT_EQ(layout::model::paragraph_text(p), "a bold new end");
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[1].text, "bold");
    EXPECT_EQ(p.runs[1].props->font->weight, 700);
    EXPECT_EQ(para_of(blocks, 0), paragraph("one"));
}

TEST(StoryEditorText, MarkersDeleteObjectsAndInsertLineBreaks) {
    layout::model::BlockList blocks = {paragraph("ab", true)};
    EXPECT_EQ(layout::compose::story_blocks_text(blocks)[0], "ab⟦◇⟧");
    story_editor::apply_story_text(blocks, "a⟦↵⟧b⟦◇⟧");
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 0)), "a\u2028b\uFFFC");
    EXPECT_TRUE(para_of(blocks, 0).runs.back().is_object());
    story_editor::apply_story_text(blocks, "a⟦↵⟧b");
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 0)), "a\u2028b");
    story_editor::apply_story_text(blocks, "a⟦↵⟧b⟦◇⟧");  // a typed marker creates nothing
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 0)), "a\u2028b");
}

TEST(StoryEditorText, TablesStayAndNewLinesTakeTheStyleBefore) {
    Para styled = paragraph("one");
    styled.style = "heading";
    layout::model::BlockList blocks = {styled, layout::model::Table{}, paragraph("two")};
    story_editor::apply_story_text(blocks, "one\nadded\n⟦▦⟧\ntwo\r\nlast\r");
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(para_of(blocks, 1).style, "heading");
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 1)), "added");
    EXPECT_TRUE(std::holds_alternative<layout::model::Table>(blocks[2]));
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 4)), "last");
    EXPECT_TRUE(para_of(blocks, 5).runs.empty());  // the text ended with a line end
    story_editor::apply_story_text(blocks, "one\nadded\ntwo\nlast\n");
    EXPECT_TRUE(std::holds_alternative<layout::model::Table>(blocks[2]));
}

TEST(StoryEditorText, DeletingEveryLineKeepsOneEmptyParagraph) {
    layout::model::BlockList blocks = {paragraph("only")};
    story_editor::apply_story_text(blocks, "");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(para_of(blocks, 0).runs.empty());
}

TEST(StoryEditorText, TooManyLinePairsEditTheFirstParagraphsInOrder) {
    layout::model::BlockList blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(paragraph("p" + std::to_string(i)));
    std::string text;
    for (int i = 0; i < 2000; ++i) text += (i ? "\n" : "") + std::string("p") + std::to_string(i) + "x";
    story_editor::apply_story_text(blocks, text);
    ASSERT_EQ(blocks.size(), 2000u);
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 1999)), "p1999x");
}

// Past the pair limit too, the lines around an edit are matched, so a line inserted in a long story moves
// none of the paragraphs after it.
TEST(StoryEditorText, ALineInsertedInALongStoryKeepsTheParagraphsAfterIt) {
    layout::model::BlockList blocks;
    std::string text;
    for (int i = 0; i < 2999; ++i) {
        blocks.push_back(paragraph("p" + std::to_string(i)));
        text += "p" + std::to_string(i) + "\n" + (i == 1499 ? "new\n" : "");
    }
    blocks.push_back(with_bold_word());
    text += "a bold old end";
    story_editor::apply_story_text(blocks, text);
    ASSERT_EQ(blocks.size(), 3001u);
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 1500)), "new");
    EXPECT_EQ(layout::model::paragraph_text(para_of(blocks, 1501)), "p1500");
    EXPECT_EQ(para_of(blocks, 3000), with_bold_word());
}

struct StoryEditor : TextFixture {
    void apply(std::string_view text) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            story_editor::apply_story_editor_text(e, kStory, text, w, cx);
        });
    }
};

TEST_F(StoryEditor, UnchangedTextAddsNoStepAndRemovesTheCaret) {
    open_story({paragraph("ab"), paragraph("c")});
    put_caret({1, 1});
    const std::size_t before = steps();
    apply("ab\nc");
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(tab().caret);
    apply("ab\nd");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_story_editor));
    EXPECT_EQ(plain(), "ab\u2029d");
}

}  // namespace
}  // namespace quirel_app::editor::testing
