#include <gtest/gtest.h>

#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;
using testing::para_style;

TEST(NewStyleId, LowerCaseWithDashesFreeAmongBothLists) {
    model::StyleSheet sheet;
    sheet.paragraph_styles.push_back(para_style("style-6"));
    model::CharacterStyle taken;
    taken.id = "style-7";
    sheet.character_styles.push_back(taken);
    const struct {
        std::string_view name;
        std::string_view id;
    } cases[] = {
        {"Style 5", "style-5"}, {"Style 6", "style-6-2"}, {"Style 7", "style-7-2"},
        {"Été Ⅻ", "été-ⅻ"},     {"?!", "style"},          {"", "style"},
    };
    for (const auto& c : cases) EXPECT_EQ(new_style_id(c.name, sheet), c.id) << c.name;
}

struct Styles : ListFixture {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        auto& styles = state.layout.styles.sheet.paragraph_styles;
        styles.clear();
        for (const char* id : {"basic", "body", "h1", "quote"}) styles.push_back(para_style(id));
        open(std::move(state));
    }
    const model::Para& paragraph(std::size_t index) {
        return std::get<model::Para>(model::find_story(document(), 30)->blocks[index]);
    }
};

TEST_F(Styles, StyleFromTheTextIsNamedByTheCountAndTakesTheParagraphsOwnSettings) {
    edit([](model::Document& d) {
        model::Para& para = std::get<model::Para>(model::find_story_mut(d, 30)->blocks.make_mut(1));
        para.style = "body";
        para.props->space_before = 7.0f;
        para.runs.front().props->size = 20.0f;
    });
    tab().caret = TextCaret{std::nullopt, 30, {1, 1}, {1, 1}};
    const std::size_t before = steps();
    run(on_style_from);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Style");
    const model::ParagraphStyle& made = document().styles.sheet.paragraph_styles.back();
    EXPECT_EQ(made.id, "style-5");
    EXPECT_EQ(made.name, "Style 5");
    EXPECT_EQ(made.based_on, "body");
    EXPECT_EQ(made.props.paragraph.space_before, 7.0f);
    EXPECT_EQ(made.props.character.size, 20.0f);
    EXPECT_EQ(paragraph(1).style, "style-5");
    EXPECT_EQ(paragraph(1).props, model::ParaProps{});
    EXPECT_EQ(*paragraph(1).runs.front().props, model::CharProps{});

    // Redefining from the paragraph after it changed again: the style takes the new setting.
    edit([](model::Document& d) {
        std::get<model::Para>(model::find_story_mut(d, 30)->blocks.make_mut(1)).props->space_after = 3.0f;
    });
    run(on_style_redefine);
    const model::ParagraphStyle& redefined = document().styles.sheet.paragraph_styles.back();
    EXPECT_EQ(redefined.props.paragraph.space_before, 7.0f);
    EXPECT_EQ(redefined.props.paragraph.space_after, 3.0f);
    EXPECT_EQ(paragraph(1).props, model::ParaProps{});
}

TEST_F(Styles, WithoutCaretOrSelectedFrameNothingHappens) {
    const std::size_t before = steps();
    run(on_style_from);
    run(on_style_redefine);
    EXPECT_EQ(steps(), before);
}

TEST(DeleteUnusedStyles, ParentsGoOneClickAfterTheirChildrenAndCellUsesCount) {
    model::Document d = editor::testing::sample_state().layout;
    auto& styles = d.styles.sheet.paragraph_styles;
    styles.push_back(para_style("a"));
    styles.push_back(para_style("b", "a"));
    styles.push_back(para_style("in-cell"));
    model::Story& table = *model::find_story_mut(d, 31);
    std::get<model::Table>(table.blocks.make_mut(0))
        .cells[0]
        .paragraphs.push_back(model::new_paragraph("in-cell", "x"));
    const std::size_t built_in = styles.size() - 3;
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& s : d.styles.sheet.paragraph_styles) out.push_back(s.id);
        return out;
    };

    delete_unused_paragraph_styles(d);
    auto left = ids();
    EXPECT_EQ(left.size(), built_in + 2);
    EXPECT_NE(std::ranges::find(left, "a"), left.end());
    EXPECT_EQ(std::ranges::find(left, "b"), left.end());
    EXPECT_NE(std::ranges::find(left, "in-cell"), left.end());

    delete_unused_paragraph_styles(d);
    left = ids();
    EXPECT_EQ(left.size(), built_in + 1);
    EXPECT_EQ(std::ranges::find(left, "a"), left.end());
    for (const char* id : {"basic", "body", "h1", "h2", "toc1", "toc-title"})
        EXPECT_NE(std::ranges::find(left, id), left.end()) << id;
}

TEST_F(Styles, UnusedStylesOneStepAndNoneWithoutADocument) {
    edit([](model::Document& d) { d.styles.sheet.paragraph_styles.push_back(para_style("spare")); });
    const std::size_t before = steps();
    run(on_style_unused);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Style");
    run(on_style_unused);
    EXPECT_EQ(steps(), before + 1) << "nothing left to delete adds no step";
}

TEST(ParaStyleSheetSeed, TheEffectiveFormatWithAutoLeadingInPoints) {
    model::Document d = editor::testing::sample_state().layout;
    model::ParagraphStyle style = para_style("big", "body");
    style.props.character.size = 20.0f;
    style.props.paragraph.leading = model::Leading::automatic(1.5f);
    style.props.paragraph.align = model::Align::justify(model::AlignKind::Justify);
    style.props.character.font = model::FontRequest{"Serif", 700, true, 100};
    d.styles.sheet.paragraph_styles.push_back(style);
    const sheets::SaveParaStyle seed = para_style_sheet_seed(d, style);
    EXPECT_EQ(seed.id, "big");
    EXPECT_EQ(seed.based_on, "body");
    EXPECT_FLOAT_EQ(seed.size, 20.0f);
    EXPECT_FLOAT_EQ(seed.leading, 30.0f);
    EXPECT_EQ(seed.alignment, text::AlignChoice::AllLines);
    EXPECT_TRUE(seed.bold);
    EXPECT_TRUE(seed.italic);
    EXPECT_EQ(seed.family, "Serif");
}

}  // namespace
}  // namespace quirel_app::editor::lists
