#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "layout/model/item_lookup.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/inspector/style_uses.hpp"
#include "quirel_app/editor/inspector/tests/tabs_fixture.hpp"

namespace quirel_app::editor::inspector::testing {
namespace {

model::ParagraphStyle sized_style(std::string id, float size) {
    model::ParagraphStyle style;
    style.id = id;
    style.name = std::move(id);
    style.props.character.size = size;
    return style;
}

model::ObjectStyle object_style(std::string id, std::string name) {
    model::ObjectStyle style;
    style.id = std::move(id);
    style.name = std::move(name);
    return style;
}

// Story 30 holds "ab", "cdef" and "gh"; its table story 31 has one cell paragraph.
struct StylesTab : TabFixture {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        model::Document& d = state.layout;
        d.styles.objects.clear();
        auto& styles = d.styles.sheet.paragraph_styles;
        styles.clear();
        styles.push_back(sized_style("small", 8));
        styles.push_back(sized_style("big", 30));
        styles.push_back(sized_style("twelve", 12));
        model::Story& text = *model::find_story_mut(d, 30);
        text.blocks.push_back(model::new_paragraph("small", "gh"));
        std::get<model::Para>(text.blocks.make_mut(0)).style = "twelve";
        std::get<model::Para>(text.blocks.make_mut(1)).style = "twelve";
        std::get<model::Table>(model::find_story_mut(d, 31)->blocks.make_mut(0))
            .cells[0]
            .paragraphs.push_back(model::new_paragraph("big", "in a cell"));
        model::CharacterStyle word;
        word.id = "strong";
        word.name = "strong";
        d.styles.sheet.character_styles.push_back(word);
        open(std::move(state));
    }
    const model::Para& paragraph(std::size_t index) {
        return std::get<model::Para>(model::find_story(document(), 30)->blocks[index]);
    }
    // The height of the text `text` drawn inside the element `id`.
    float text_height(std::string_view id, std::string_view text) {
        const auto& nodes = h.window().frame_record().nodes;
        const gui::FrameNode* root = node(id);
        for (const gui::FrameNode& n : nodes)
            if (n.text == text && &n > root) return n.bounds.size.height;
        return 0;
    }
};

TEST_F(StylesTab, WithoutADocumentTheTabIsEmpty) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.current_tab.reset(); });
    h.redraw();
    EXPECT_FALSE(has("inspector-styles"));
    EXPECT_FALSE(has("ostyle-new"));
}

TEST_F(StylesTab, TheButtonsFollowTheSelectionAndTheCaret) {
    EXPECT_EQ(texts("inspector-styles").substr(0, 12), "Frame styles");
    EXPECT_TRUE(disabled("ostyle-new"));
    EXPECT_TRUE(disabled("ostyle-redefine"));
    EXPECT_TRUE(disabled("style-from"));
    EXPECT_TRUE(disabled("style-redefine"));
    EXPECT_FALSE(disabled("style-unused"));
    EXPECT_FALSE(disabled("cstyle-new"));

    select({10});
    EXPECT_FALSE(disabled("ostyle-new"));
    EXPECT_TRUE(disabled("ostyle-redefine"));

    tab().caret = TextCaret{std::nullopt, 30, {1, 1}, {1, 1}};
    h.redraw();
    EXPECT_FALSE(disabled("style-from"));
    EXPECT_FALSE(disabled("style-redefine"));
    EXPECT_TRUE(selected("pstyle-twelve"));
    EXPECT_FALSE(selected("pstyle-small"));
}

TEST_F(StylesTab, TwoSelectedObjectsMarkTheFirstOnesStyle) {
    edit([](model::Document& d) {
        d.styles.objects.push_back(object_style("a", "A"));
        d.styles.objects.push_back(object_style("b", "B"));
        model::find_layout_item_mut(d, 10)->style = "a";
        model::find_layout_item_mut(d, 11)->style = "b";
    });
    select({11, 10});
    EXPECT_TRUE(selected("ostyle-b"));
    EXPECT_FALSE(selected("ostyle-a"));
    EXPECT_FALSE(disabled("ostyle-redefine"));
}

TEST_F(StylesTab, ParagraphRowsPreviewTheSizeAndCountTheirUses) {
    EXPECT_EQ(texts("pstyle-small"), "small|8.0 pt, 1 use");
    EXPECT_EQ(texts("pstyle-big"), "big|30.0 pt, 0 uses");  // its one paragraph is in a table cell
    EXPECT_EQ(texts("pstyle-twelve"), "twelve|12.0 pt, 2 uses");
    // Previews are kept between 11 and 22 px.
    const float small = text_height("pstyle-small", "small");
    const float big = text_height("pstyle-big", "big");
    ASSERT_GT(small, 0);
    EXPECT_NEAR(big / small, 2.0f, 0.2f);
}

// Each edit builds on the one before, as a session's states do: counted through the memo of the last
// count, every state gives what a fresh count gives.
TEST(StyleUses, AMemoOfTheLastCountCountsWhatAFreshCountCounts) {
    model::Document d;
    model::Story story;
    story.id = 1;
    for (int i = 0; i < 300; ++i)
        story.blocks.push_back(model::new_paragraph(std::string(i % 3 == 0 ? "a" : "b"), "x"));
    d.stories.push_back(base::Cow<model::Story>(story));
    const auto blocks = [](model::Document& doc) -> model::BlockList& {
        return doc.stories.make_mut(0).make_mut().blocks;
    };
    model::Table table;
    table.columns = {10};
    table.rows = {10};
    table.cells = {model::Cell{0, 0, 1, 1, {model::new_paragraph("a", "in a cell")}, {}, {}}};
    const std::pair<const char*, std::function<void(model::Document&)>> edits[] = {
        {"no change", [](model::Document&) {}},
        {"a paragraph's style changed",
         [&](model::Document& doc) { std::get<model::Para>(blocks(doc).make_mut(150)).style = "c"; }},
        {"a paragraph without a style put first",
         [&](model::Document& doc) {
             blocks(doc).insert(blocks(doc).begin(), model::new_paragraph({}, "n"));
         }},
        {"a paragraph removed", [&](model::Document& doc) { blocks(doc).erase(blocks(doc).begin() + 200); }},
        {"a table",
         [&](model::Document& doc) { blocks(doc).insert(blocks(doc).begin() + 90, model::Block(table)); }},
        {"the story twice", [](model::Document& doc) { doc.stories.push_back(doc.stories[0]); }},
        {"no stories", [](model::Document& doc) { doc.stories.clear(); }},
    };
    StyleUsesMemo memo;
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(d);
        StyleUsesMemo fresh;
        EXPECT_EQ(count_style_uses(d, memo), count_style_uses(d, fresh));
    }
    EXPECT_TRUE(count_style_uses(d, memo).empty());
}

TEST(StyleUses, ParagraphsOfEachStyleOutsideTableCells) {
    model::Document d;
    model::Story story;
    story.id = 1;
    model::Table table;
    table.columns = {10};
    table.rows = {10};
    table.cells = {model::Cell{0, 0, 1, 1, {model::new_paragraph("a", "in a cell")}, {}, {}}};
    for (const char* style : {"a", "b", "a"}) story.blocks.push_back(model::new_paragraph(style, "x"));
    story.blocks.push_back(model::new_paragraph({}, "plain"));
    story.blocks.push_back(model::Block(table));
    d.stories.push_back(base::Cow<model::Story>(story));
    d.stories.push_back(base::Cow<model::Story>(story));
    StyleUsesMemo memo;
    EXPECT_EQ(count_style_uses(d, memo), (StyleUses{{"a", 4}, {"b", 2}}));
}

TEST_F(StylesTab, BuiltInFrameStylesShowTheirLocalizedNameUntilRenamed) {
    edit([](model::Document& d) {
        d.styles.objects.push_back(object_style("basic-frame", "Basic graphics frame"));
        d.styles.objects.push_back(object_style("shaded-box", "Boxed"));
    });
    EXPECT_EQ(texts("ostyle-basic-frame"), "Plain frame");
    EXPECT_EQ(texts("ostyle-shaded-box"), "Boxed");
}

TEST_F(StylesTab, AltClickClearsLocalChangesAndEnterDoesNot) {
    const auto set_local = [this] {
        edit([](model::Document& d) {
            std::get<model::Para>(model::find_story_mut(d, 30)->blocks.make_mut(1)).props->space_before =
                7.0f;
        });
    };
    set_local();
    tab().caret = TextCaret{std::nullopt, 30, {1, 1}, {1, 1}};
    h.redraw();
    ASSERT_TRUE(click("pstyle-big", gui::Modifiers{.alt = true}));
    EXPECT_EQ(paragraph(1).style, "big");
    EXPECT_EQ(paragraph(1).props, model::ParaProps{});

    set_local();
    ASSERT_TRUE(click("pstyle-small"));
    EXPECT_EQ(paragraph(1).style, "small");
    EXPECT_EQ(paragraph(1).props->space_before, 7.0f);
    ASSERT_TRUE(click("pstyle-twelve"));  // focuses the row
    h.input().press("enter");
    h.redraw();
    EXPECT_EQ(paragraph(1).style, "twelve");
    EXPECT_EQ(paragraph(1).props->space_before, 7.0f);
}

TEST_F(StylesTab, ThePlainWordRowComesFirstAndRowButtonsDoNotApply) {
    const auto& nodes = h.window().frame_record().nodes;
    EXPECT_LT(node("cstyle-none") - nodes.data(), node("cstyle-strong") - nodes.data());
    EXPECT_EQ(texts("cstyle-none"), "Plain (no word style)");
    tab().caret = TextCaret{std::nullopt, 30, {1, 1}, {1, 1}};
    h.redraw();
    const std::size_t before = steps();
    ASSERT_TRUE(click("ostyle-new"));  // disabled: nothing selected
    ASSERT_TRUE(click("pstyle-edit-small"));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(paragraph(1).style, "twelve");
}

}  // namespace
}  // namespace quirel_app::editor::inspector::testing
