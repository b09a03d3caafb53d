#include "docimport/markdown_import.hpp"

#include <gtest/gtest.h>

#include "docimport/tests/helpers.hpp"

namespace docimport {
namespace {

using test::outline;
using test::paragraph_at;
using test::table_at;
using Lines = std::vector<std::string>;

ImportParagraphs imported(std::string_view markdown) {
    auto result = import_markdown(markdown);
    EXPECT_TRUE(result) << markdown;
    return result ? std::move(*result) : ImportParagraphs{};
}

TEST(MarkdownImport, HeadingsAndTitle) {
    const auto result = imported("# Report\n\nBody text.\n\n## Part\n\n#### Deep\n\n# Second\n");
    EXPECT_EQ(result.title, "Report");
    EXPECT_EQ(outline(result.blocks), (Lines{"Report", "Body text.", "Part", "Deep", "Second"}));
    EXPECT_EQ(paragraph_at(result.blocks, 0).style, ImportStyle::Heading);
    EXPECT_EQ(paragraph_at(result.blocks, 0).heading_level, 1);
    EXPECT_EQ(paragraph_at(result.blocks, 1).style, ImportStyle::Body);
    EXPECT_EQ(paragraph_at(result.blocks, 2).heading_level, 2);
    EXPECT_EQ(paragraph_at(result.blocks, 3).heading_level, 3);

    EXPECT_FALSE(imported("## Only two\n").title);
    EXPECT_EQ(imported("#\n\n# `Code` title\n").title, "Code title");
}

TEST(MarkdownImport, ListMarkersAndLevels) {
    EXPECT_EQ(paragraph_at(imported("3. a\n4. b\n").blocks, 1).marker, "4.");
    EXPECT_EQ(paragraph_at(imported("0. a\n").blocks, 0).marker, "0.");
    EXPECT_EQ(paragraph_at(imported("- a\n- b\n").blocks, 1).marker, "\u2022");

    const auto nested = imported("- outer\n  - inner\n");
    EXPECT_EQ(paragraph_at(nested.blocks, 0).list_level, 0);
    EXPECT_EQ(paragraph_at(nested.blocks, 1).list_level, 1);

    std::string deep;
    for (int i = 0; i < 11; ++i) deep += std::string(2 * i, ' ') + "- level " + std::to_string(i + 1) + "\n";
    const auto levels = imported(deep);
    EXPECT_EQ(paragraph_at(levels.blocks, 9).list_level, 8);
    EXPECT_EQ(paragraph_at(levels.blocks, 10).list_level, 8);

    const auto two = imported("- first\n\n  second\n");
    EXPECT_EQ(paragraph_at(two.blocks, 0).marker, "\u2022");
    EXPECT_FALSE(paragraph_at(two.blocks, 1).marker);
    EXPECT_EQ(paragraph_at(two.blocks, 1).indent, 1);
}

TEST(MarkdownImport, QuotesIndent) {
    EXPECT_EQ(paragraph_at(imported("> > deep\n").blocks, 0).indent, 2);
    const auto mixed = imported("- item\n\n  > quoted\n");
    EXPECT_EQ(paragraph_at(mixed.blocks, 1).indent, 2);
}

TEST(MarkdownImport, CodeBlocksOneParagraphPerLine) {
    const auto result = imported("```\nfirst **x**\n\nthird\n\n\n```\n\n    indented\n");
    EXPECT_EQ(outline(result.blocks), (Lines{"first **x**", "", "third", "indented"}));
    for (const ImportBlock& block : result.blocks)
        EXPECT_EQ(std::get<ImportParagraph>(block.value).style, ImportStyle::CodeBlock);
    EXPECT_TRUE(paragraph_at(result.blocks, 1).runs.empty());
    EXPECT_EQ(outline(imported("```\n```\n").blocks), Lines{});
}

TEST(MarkdownImport, InlineRuns) {
    const auto result = imported(
        "*a **b** c* ~~s~~ ~t~ `co*de*` [site](https://a.example/x) [rel](page.md) "
        "[ftp](ftp://a.example)  \nnext\nline");
    const ImportParagraph& p = paragraph_at(result.blocks, 0);
    EXPECT_EQ(p.text(), "a b c s t co*de* site rel ftp\u2028next line");
    std::vector<std::pair<std::string, RunFlags>> runs;
    for (const ImportRun& run : p.runs) runs.emplace_back(run.text, run.flags);
    EXPECT_EQ(runs[0], std::make_pair(std::string("a "), RunFlags{.italic = true}));
    EXPECT_EQ(runs[1], std::make_pair(std::string("b"), RunFlags{.bold = true, .italic = true}));
    EXPECT_EQ(runs[2], std::make_pair(std::string(" c"), RunFlags{.italic = true}));
    EXPECT_EQ(runs[4], std::make_pair(std::string("s"), RunFlags{.strike = true}));
    EXPECT_EQ(runs[6], std::make_pair(std::string("t"), RunFlags{.strike = true}));
    EXPECT_EQ(runs[8], std::make_pair(std::string("co*de*"), RunFlags{.code = true}));
    EXPECT_EQ(p.runs[10].text, "site");
    EXPECT_EQ(p.runs[10].link, "https://a.example/x");
    EXPECT_FALSE(p.runs[11].link);
    EXPECT_EQ(p.runs[11].text, " rel ftp\u2028next line");
}

TEST(MarkdownImport, InnerEmphasisEndSwitchesItalicOff) {
    const auto result = imported("*outer _inner_ rest*");
    const auto& runs = paragraph_at(result.blocks, 0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "outer inner");
    EXPECT_EQ(runs[1].text, " rest");
    EXPECT_FALSE(runs[1].flags.italic);
}

TEST(MarkdownImport, LongLinkTargetsAreCut) {
    const std::string target = "https://a.example/" + std::string(3000, 'x');
    const auto result = imported("[t](" + target + ")");
    EXPECT_EQ(paragraph_at(result.blocks, 0).runs[0].link->size(), 2048u);
}

TEST(MarkdownImport, Tables) {
    const auto result = imported(
        "- item\n\n  | A | B | C | D |\n  |:--|--:|:-:|---|\n  | 1 | **2** | c | d |\n  | 3 | 4 | e | f |\n");
    ASSERT_EQ(outline(result.blocks), (Lines{"item", "[table]"}));
    const ImportTable& table = table_at(result.blocks, 1);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_TRUE(table.rows[0].header);
    EXPECT_FALSE(table.rows[1].header);
    EXPECT_TRUE(table.column_widths.empty());
    // Each column's cells take the alignment its delimiter marks: left and unmarked keep the style's.
    const std::vector<ImportAlign> aligns = {ImportAlign::Start, ImportAlign::Right, ImportAlign::Center,
                                             ImportAlign::Start};
    for (const ImportRow& row : table.rows) {
        ASSERT_EQ(row.cells.size(), 4u);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const ImportCell& cell = row.cells[c];
            EXPECT_EQ(cell.colspan, 1);
            ASSERT_EQ(cell.blocks.size(), 1u);
            EXPECT_EQ(paragraph_at(cell.blocks, 0).align, aligns[c]) << c;
        }
    }
    EXPECT_EQ(paragraph_at(table.rows[1].cells[1].blocks, 0).runs[0],
              (ImportRun{"2", std::nullopt, RunFlags{.bold = true}}));
}

// An HTML line break breaks the line, as GitHub shows it, also in a pipe-table cell, which has no other.
TEST(MarkdownImport, HtmlLineBreaksBreakTheLine) {
    const auto result = imported("a<br>b<BR />c<br/>d <b>e</b>\n\n| x |\n|---|\n| one<br>two |\n");
    ASSERT_EQ(outline(result.blocks), (Lines{"a\u2028b\u2028c\u2028d e", "[table]"}));
    EXPECT_EQ(outline(table_at(result.blocks, 1).rows.at(1).cells.at(0).blocks), Lines{"one\u2028two"});
}

TEST(MarkdownImport, RulesHtmlImagesAndSwitchedOffSyntax) {
    const auto result = imported(
        "a\n\n---\n\n<div>\nhidden\n</div>\n\nb <span>x</span> ![alt text](p.png)\n\n"
        "- [x] done\n\nfoot[^1] www.a.example \"quotes\" -- x\n");
    // Without footnotes, task lists, autolinks and smart punctuation all of it is plain text.
    EXPECT_EQ(outline(result.blocks),
              (Lines{"a", "-", "b x alt text", "[x] done", "foot[^1] www.a.example \"quotes\" -- x"}));
    EXPECT_FALSE(paragraph_at(result.blocks, 4).runs[0].link);
}

TEST(MarkdownImport, DepthLimit) {
    EXPECT_TRUE(import_markdown(std::string(255, '>') + " x"));
    const auto result = import_markdown(std::string(257, '>') + " x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ImportError::TooLarge);
}

}  // namespace
}  // namespace docimport
