#include "layout/compose/story_queries.hpp"

#include "layout/model/text_edit.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

base::Cow<model::Story> story_of(model::Id id, std::vector<model::Id> frames, model::BlockList blocks) {
    model::Story story;
    story.id = id;
    story.frames = std::move(frames);
    story.blocks = std::move(blocks);
    return base::Cow<model::Story>(std::move(story));
}

model::Block styled(std::string style, std::string text = "x") {
    return model::new_paragraph(std::move(style), text);
}

TEST(StoryEditorText, MarkersThereAndBack) {
    model::Para para = model::new_paragraph(std::nullopt,
                                            "a\nb\xE2\x80\xA8"
                                            "c");
    model::Run object;
    object.special = model::AnchoredObject{};
    para.runs.push_back(object);
    const auto lines = story_blocks_text({para, model::Table{}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("a") + std::string(kLineBreakMarker) + "b" +
                            std::string(kLineBreakMarker) + "c" + std::string(kObjectMarker));
    EXPECT_EQ(lines[1], kTableMarker);
    const std::string typed = "x" + std::string(kLineBreakMarker) + "y" + std::string(kObjectMarker) +
                              std::string(kTableMarker) +
                              "\tz\n\r\x07"
                              "\xC2\x85";
    EXPECT_EQ(unmark_story_text(typed), "x\xE2\x80\xA8y\tz");
}

TEST(CountWordsChars, LettersAndDigitsMakeWords) {
    struct Case {
        std::string text;
        WordCharCount expected;
    };
    const Case cases[] = {
        {"", {0, 0}},
        {"42 apples \xE2\x80\x94 \xC2\xA0", {2, 9}},  // a lone dash is no word; the no-break space is white
        {"a\xEF\xBF\xBC"
         "b",
         {1, 2}},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xE5\x9B\x9B", {2, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(count_words_chars(c.text), c.expected) << c.text;
}

TEST(StoryTextsNormalized, SpacingAndOrderDoNotMatter) {
    const std::vector<base::Cow<model::Story>> one{
        story_of(1, {},
                 {model::new_paragraph(std::nullopt, "b  c"), model::new_paragraph(std::nullopt, " d")}),
        story_of(2, {}, {model::new_paragraph(std::nullopt, "a")})};
    const std::vector<base::Cow<model::Story>> two{
        story_of(5, {}, {model::new_paragraph(std::nullopt, "a ")}),
        story_of(6, {}, {model::new_paragraph(std::nullopt, "b\tc d")})};
    EXPECT_EQ(story_texts_normalized(one), story_texts_normalized(two));
    EXPECT_EQ(story_texts_normalized(one), (std::vector<std::string>{"a", "b c d"}));
}

TEST(MergeFieldNames, GuillemetsFirstEachOnce) {
    std::vector<std::string> names{"Known"};
    merge_field_names(
        "\xC2\xAB"
        "Name\xC2\xBB <<Name>> \xC2\xAB  City  \xC2\xBB \xC2\xAB\xC2\xBB <<Zip>> "
        "\xC2\xAB"
        "Known\xC2\xBB",
        names);
    EXPECT_EQ(names, (std::vector<std::string>{"Known", "Name", "City", "Zip"}));

    std::vector<std::string> rejected;
    merge_field_names("<<" + std::string(101, 'n') + ">> <<two\nlines>> <<a<<b>> \xC2\xAB open", rejected);
    EXPECT_TRUE(rejected.empty());
}

TEST(FindTocStory, OnlyTocParagraphsInAFramedStory) {
    const auto toc = [](model::Id id, std::vector<model::Id> frames) {
        return story_of(id, std::move(frames),
                        {styled("toc-title"), styled("toc1"), styled("toc1"), styled("toc1")});
    };
    EXPECT_EQ(find_toc_story({toc(3, {}), toc(4, {9})}), 4u);
    auto other = toc(5, {9});
    other.make_mut().blocks.push_back(styled("body"));
    auto table = toc(6, {9});
    table.make_mut().blocks.emplace_back(model::Table{});
    auto unstyled = toc(7, {9});
    unstyled.make_mut().blocks.emplace_back(model::new_paragraph(std::nullopt, "x"));
    EXPECT_EQ(find_toc_story({other, table, unstyled, story_of(8, {9}, {})}), std::nullopt);
}

TEST(TableCellFormat, StyleAndDefaults) {
    model::Table table;
    table.columns = {50, 60, 70};
    table.rows = {20, 30};
    table.header_rows = 1;
    model::TableStyle style;
    style.id = "grid";
    style.name = "Grid";
    style.header.fill = model::Solid{model::Color{model::Process{model::Gray{0.5f}}}, 1.0f};
    style.alternate = model::Solid{model::SwatchRef{12}, 1.0f};
    style.body.stroke = model::Solid{model::SwatchRef{13}, 1.0f};
    style.body.inset = 6.0;
    style.border = 2.0;

    const TableCellFormat found = table_cell_format({style}, table, "grid", 1, 5);
    EXPECT_EQ(found.column_width, 72.0);
    EXPECT_EQ(found.row_height, 30.0);
    EXPECT_EQ(found.header_fill_swatch, std::nullopt);  // a direct colour
    EXPECT_EQ(found.alternate_fill_swatch, 12u);
    EXPECT_EQ(found.body_stroke_swatch, 13u);
    EXPECT_EQ(found.inset, 6.0);
    EXPECT_EQ(found.stroke_weight, 0.5);
    EXPECT_EQ(found.style_name, "Grid");
    EXPECT_EQ(found.border, 2.0);
    EXPECT_EQ(found.header_rows, 1u);

    const TableCellFormat missing = table_cell_format({style}, table, "basic-table", 4, 0);
    EXPECT_EQ(missing.column_width, 50.0);
    EXPECT_EQ(missing.row_height, 0.0);
    EXPECT_EQ(missing.inset, 4.0);
    EXPECT_EQ(missing.style_name, "");
    EXPECT_EQ(missing.style_id, "basic-table");
}

}  // namespace
}  // namespace layout::compose
