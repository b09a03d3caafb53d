#include "layout/model/text_edit.hpp"

#include <gtest/gtest.h>

#include "builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

model::Run text_run(std::string text, std::optional<std::string> style = std::nullopt) {
    return model::Run{std::move(text), std::move(style), {}, std::nullopt, std::nullopt};
}

model::Run object_run() {
    return model::Run{"", std::nullopt, {}, PageNumber{}, std::nullopt};
}

std::vector<std::string> run_texts(const Para& para) {
    std::vector<std::string> out;
    for (const model::Run& run : para.runs) out.push_back(run.special ? "<obj>" : run.text);
    return out;
}

TEST(NormalizeRuns, MergesNeighboursOfOneFormatOnly) {
    Para para;
    model::Run linked = text_run("d");
    linked.link = UrlLink{"https://folvane.example"};
    para.runs = {text_run("a"), text_run(""), text_run("b"), text_run("c", "bold"),
                 object_run(),  object_run(), text_run("e"), linked};
    normalize_runs(para);
    EXPECT_EQ(run_texts(para), (std::vector<std::string>{"ab", "c", "<obj>", "<obj>", "e", "d"}));
}

TEST(SplitRunAt, CutsTextRunsOnlyAtCharacterBoundaries) {
    Para para;
    para.runs = {text_run("h\xC3\xA9llo"), object_run(), text_run("x")};
    EXPECT_EQ(split_run_at(para, 0), 0u);
    EXPECT_EQ(split_run_at(para, 2), 1u);  // inside the two-byte letter: no cut
    EXPECT_EQ(para.runs.size(), 3u);
    EXPECT_EQ(split_run_at(para, 8), 2u);  // inside the object run
    EXPECT_EQ(split_run_at(para, 3), 1u);
    EXPECT_EQ(run_texts(para), (std::vector<std::string>{"h\xC3\xA9", "llo", "<obj>", "x"}));
    EXPECT_EQ(split_run_at(para, 100), 4u);
}

TEST(InsertParagraphText, TakesTheFormatOfTheTextBefore) {
    Para para;
    para.runs = {text_run("ab", "bold"), object_run(), text_run("cd")};
    EXPECT_EQ(insert_paragraph_text(para, 2, "X"), 3u);
    EXPECT_EQ(run_texts(para), (std::vector<std::string>{"abX", "<obj>", "cd"}));
    // Right after the object: the object's format, which then joins the plain run after it.
    EXPECT_EQ(insert_paragraph_text(para, 6, "Y"), 7u);
    EXPECT_EQ(run_texts(para), (std::vector<std::string>{"abX", "<obj>", "Ycd"}));
    EXPECT_EQ(insert_paragraph_text(para, 2, ""), 2u);

    Para empty;
    EXPECT_EQ(insert_paragraph_text(empty, 5, "new"), 3u);
    EXPECT_EQ(run_texts(empty), (std::vector<std::string>{"new"}));
}

TEST(SplitParagraph, AtTheEndTakesTheNextStyle) {
    std::vector<ParagraphStyle> styles(1);
    styles[0].id = "h1";
    styles[0].next = "body";
    BlockList blocks;
    Para heading = new_paragraph("h1", "Title");
    heading.props->space_after = 4.0f;
    heading.extra.insert("k", base::json::Value(1));
    blocks.emplace_back(heading);
    blocks.emplace_back(Table{});

    EXPECT_EQ(split_paragraph(styles, blocks, 0, 2), (TextPos{1, 0}));
    EXPECT_EQ(paragraph_text(std::get<Para>(blocks[1])), "tle");
    EXPECT_EQ(std::get<Para>(blocks[1]).style, std::optional<std::string>("h1"));
    EXPECT_EQ(std::get<Para>(blocks[1]).props, heading.props);
    EXPECT_EQ(std::get<Para>(blocks[1]).extra, heading.extra);

    EXPECT_EQ(split_paragraph(styles, blocks, 1, 99), (TextPos{2, 0}));
    const Para& after = std::get<Para>(blocks[2]);
    EXPECT_EQ(after.style, std::optional<std::string>("body"));
    EXPECT_EQ(after.props, ParaProps{});
    EXPECT_TRUE(after.runs.empty());

    EXPECT_FALSE(split_paragraph(styles, blocks, 3, 0));  // the table
    EXPECT_FALSE(split_paragraph(styles, blocks, 9, 0));
}

// A Return in a long story, on a copy such as an undo step keeps: only the chunk it falls in is copied,
// every other chunk is still the earlier story's, and that story is as it was.
TEST(SplitParagraph, InALongStoryCopiesOnlyTheChunkItFallsIn) {
    BlockList before;
    for (int i = 0; i < 3000; ++i)
        before.emplace_back(new_paragraph(std::nullopt, "paragraph " + std::to_string(i)));
    ASSERT_GT(before.chunk_count(), 20u);
    for (const std::size_t index : {std::size_t{0}, std::size_t{1500}, std::size_t{2999}}) {
        BlockList after = before;
        ASSERT_TRUE(split_paragraph({}, after, index, 4));
        const auto matches = matching_chunks(after, before);
        EXPECT_EQ(std::count(matches.begin(), matches.end(), BlockList::npos), 1) << index;
        EXPECT_EQ(after.size(), before.size() + 1) << index;
        EXPECT_EQ(paragraph_text(std::get<Para>(after[index])), "para") << index;
        EXPECT_EQ(paragraph_text(std::get<Para>(after[index + 1])), "graph " + std::to_string(index))
            << index;
        EXPECT_EQ(paragraph_text(std::get<Para>(before[index])), "paragraph " + std::to_string(index))
            << index;
    }
}

TEST(InsertStoryText, CutsLinesIntoParagraphsAndDropsControls) {
    BlockList blocks;
    blocks.emplace_back(new_paragraph(std::nullopt, "[]"));
    const TextPos end =
        insert_story_text({}, blocks, {0, 1}, "one\r\ntwo\rthree\x01\xC2\x85\t!\xE2\x80\xA9" "four\n");
    EXPECT_EQ(end, (TextPos{4, 0}));
    Story story;
    story.blocks = blocks;
    EXPECT_EQ(texts(story), (std::vector<std::string>{"[one", "two", "three\t!", "four", "]"}))
        << "the paragraph separator ends a paragraph as a line feed does";

    BlockList with_table;
    with_table.emplace_back(Table{});
    EXPECT_EQ(insert_story_text({}, with_table, {0, 0}, "a\nb"), (TextPos{0, 0}));
    EXPECT_EQ(with_table.size(), 1u);
}

TEST(NewParagraph, HoldsOnePlainRunOrNone) {
    const Para para = new_paragraph("body", "line\nkept");
    EXPECT_EQ(para.style, std::optional<std::string>("body"));
    EXPECT_EQ(run_texts(para), (std::vector<std::string>{"line\nkept"}));
    EXPECT_TRUE(new_paragraph(std::nullopt, "").runs.empty());
    EXPECT_EQ(new_paragraph(std::nullopt, "").decor, ParaDecor{});
}

}  // namespace
}  // namespace layout::model
