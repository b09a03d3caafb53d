#include "layout/compose/story_text_model.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

using model::Block;
using model::BlockList;
using model::Para;

model::Run text_run(std::string text) {
    model::Run run;
    run.text = std::move(text);
    return run;
}

model::Run page_number_run() {
    model::Run run;
    run.special = model::PageNumber{};
    return run;
}

Para para_of(std::vector<model::Run> runs, std::optional<std::string> style = std::nullopt) {
    Para para;
    para.style = std::move(style);
    para.runs = std::move(runs);
    return para;
}

BlockList blocks_of(std::initializer_list<std::string> texts) {
    BlockList blocks;
    for (const std::string& text : texts) blocks.emplace_back(new_paragraph(std::nullopt, text));
    return blocks;
}

std::string text_of(const Block& block) {
    return block_text(block);
}

TEST(StoryRangeDeletion, JoinsWhatIsLeftOfTheLastParagraphOntoTheFirst) {
    auto blocks = blocks_of({"abcd", "ef", "ghi"});
    std::get<Para>(blocks.make_mut(0)).style = "first";
    std::get<Para>(blocks.make_mut(2)).style = "third";
    EXPECT_EQ(delete_story_range(blocks, {0, 2}, {2, 1}), (TextPos{0, 2}));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(text_of(blocks[0]), "abhi");
    EXPECT_EQ(std::get<Para>(blocks[0]).style, "first");
    EXPECT_EQ(std::get<Para>(blocks[0]).runs.size(), 1u);
}

TEST(StoryRangeDeletion, BackwardRangeChangesNothingAndTableStartKeepsTheRest) {
    auto blocks = blocks_of({"abcd", "ef"});
    const auto before = blocks;
    EXPECT_EQ(delete_story_range(blocks, {1, 1}, {0, 2}), (TextPos{1, 1}));
    EXPECT_EQ(blocks, before);

    BlockList with_table{model::Table{}, new_paragraph(std::nullopt, "xyz")};
    delete_story_range(with_table, {0, 0}, {1, 1});
    ASSERT_EQ(with_table.size(), 2u);
    EXPECT_EQ(text_of(with_table[1]), "yz");
}

TEST(StoryRangeDeletion, EndBeyondTheStoryIsTheEnd) {
    auto blocks = blocks_of({"abcd", "ef"});
    delete_story_range(blocks, {0, 1}, {99, 7});
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(text_of(blocks[0]), "a");
}

TEST(ParagraphRangeDeletion, SnapsIntoCharactersAndKeepsObjects) {
    Para para = para_of({text_run("a\xC3\xA9"), page_number_run(), text_run("b")});
    delete_paragraph_range(para, 2, 3);  // inside the two-byte character: snapped to [1, 3)
    EXPECT_EQ(model::paragraph_text(para), std::string("a") + std::string(model::kObjectReplacement) + "b");
    delete_paragraph_range(para, 1, 4);  // the object's three bytes
    EXPECT_EQ(model::paragraph_text(para), "ab");
    EXPECT_EQ(para.runs.size(), 1u);
}

TEST(RunFormat, TakesTheRunBeforeTheOffset) {
    model::Run bold = text_run("ab");
    bold.props->font = model::FontRequest{"Serif", 700, false, 100};
    model::Run plain = text_run("cd");
    plain.style = "em";
    BlockList blocks{para_of({bold, plain})};
    EXPECT_EQ(run_format_at(blocks, {0, 2}).props, bold.props);
    EXPECT_EQ(run_format_at(blocks, {0, 3}).style, "em");
    EXPECT_EQ(run_format_at(blocks, {0, 0}).props, bold.props);  // no run before: the first
    EXPECT_EQ(run_format_at(blocks, {5, 0}), CharFormat{});
    BlockList table{model::Table{}};
    EXPECT_EQ(run_format_at(table, {0, 0}), CharFormat{});
}

TEST(StoryOffsets, LocateAcrossSeparatorsAndTables) {
    BlockList blocks{new_paragraph(std::nullopt, "ab"), model::Table{},
                     new_paragraph(std::nullopt, "c\xC3\xA9")};
    // "ab" [0,2), U+2029 [2,5), table at 5, U+2029 [5,8), "cé" [8,11)
    struct Case {
        std::size_t offset;
        TextPos expected;
    };
    const Case cases[] = {
        {0, {0, 0}}, {2, {0, 2}},      {3, {1, 0}},  {5, {1, 0}},
        {6, {2, 0}}, {10, {2, 9 - 8}}, {11, {2, 3}}, {99, {2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(locate_story_offset(blocks, c.offset), c.expected) << c.offset;
    EXPECT_EQ(story_end_position(blocks), (TextPos{2, 3}));
    BlockList tables{model::Table{}, model::Table{}};
    EXPECT_EQ(locate_story_offset(tables, 50), (TextPos{0, 0}));
    EXPECT_EQ(story_plain_text(blocks),
              "ab\xE2\x80\xA9\xE2\x80\xA9"
              "c\xC3\xA9");
}

// Within a paragraph of several runs, an object and a character split over two runs, an offset lands
// where snapping it in the paragraph's whole text lands.
TEST(StoryOffsets, LocateSnapsAcrossRunsAsInTheWholeText) {
    const Para para = para_of({text_run("w\xC3\xA9"), text_run(""), page_number_run(), text_run("\xE2\x82"),
                               text_run("\xAC\xC3\xBC"), text_run("")});
    const BlockList blocks{para};
    const std::string text = model::paragraph_text(para);
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset)
        EXPECT_EQ(locate_story_offset(blocks, offset), (TextPos{0, snap_offset(text, offset)})) << offset;
}

TEST(StoryRangeText, CutsAtCharacterBoundariesAndDropsObjects) {
    BlockList blocks{new_paragraph(std::nullopt,
                                   "a\xC3\xA9"
                                   "c"),
                     model::Table{}, para_of({text_run("x\xC3\xB1"), page_number_run(), text_run("z")})};
    EXPECT_EQ(story_range_text(blocks, {0, 1}, {2, 3}),
              "\xC3\xA9"
              "c\nx\xC3\xB1");
    EXPECT_EQ(story_range_text(blocks, {0, 1}, {2, 2}),
              "\xC3\xA9"
              "c\n");  // end inside a character
    EXPECT_EQ(story_range_text(blocks, {0, 0}, {2, 99}),
              "a\xC3\xA9"
              "c\nx\xC3\xB1z");
    EXPECT_EQ(story_range_text(blocks, {2, 0}, {0, 1}), "");
    EXPECT_EQ(story_range_text({}, {0, 0}, {0, 1}), "");
}

TEST(ItemIds, InOrder) {
    std::vector<model::Item> items(3);
    items[0].id = 7;
    items[1].id = 3;
    items[2].id = 9;
    EXPECT_EQ(item_ids(items), (std::vector<model::Id>{7, 3, 9}));
}

}  // namespace
}  // namespace layout::compose
