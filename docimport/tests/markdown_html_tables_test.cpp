// Markdown files that hold a table as raw HTML, as pandoc writes a table with spans and viewers show it.
#include <gtest/gtest.h>

#include "docimport/html_import.hpp"
#include "docimport/markdown_import.hpp"
#include "docimport/tests/fixture.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/word_describe.hpp"

namespace docimport {
namespace {

using Lines = std::vector<std::string>;

Lines described(std::string_view markdown) {
    const auto result = import_markdown(markdown);
    if (!result) return {"failed"};
    Lines out;
    test::describe_word_blocks(result->blocks, "", out);
    return out;
}

// The table of the pandoc fixture as its source page holds it.
const Lines kSpanTable = {
    "table",
    " header row",
    "  cell*1",
    "   p [b:Region]",
    "  cell*2",
    "   p [b:Sales]",
    " row",
    "  cell*1^2",
    "   p North",
    "   p and [i:far] north",
    "  cell*1",
    "   p [b:1]",
    "  cell*1",
    "   p [c:2*3]",
    " row",
    "  cell*1",
    "  cell*1",
    "   p 3",
    "  cell*1",
    "   p [:four->https://example.org/q?a=1]",
    " row",
    "  cell*1",
    "   p South",
    "  cell*2^2",
    "   p big [s:old]",
    " row",
    "  cell*1",
    "   p West",
    "  cell*2",
};

Lines with_paragraphs_around(const Lines& table) {
    Lines out{"p Before the table."};
    out.insert(out.end(), table.begin(), table.end());
    out.push_back("p After the table.");
    return out;
}

TEST(MarkdownHtmlTables, ComeInAsTheHtmlReaderReadsThem) {
    struct Case {
        const char* file;
        Lines expected;
    };
    const Case cases[] = {
        {"markdown_tables/spans.gfm.md", with_paragraphs_around(kSpanTable)},
        // Blank lines inside the table; Markdown between its blocks is rendered, in its lines it is text.
        {"markdown_tables/by_hand.md",
         {"h1 Hand-made",
          "p Intro with [i:emphasis].",
          "table",
          " header row",
          "  cell*1",
          "   p [b:Name]",
          "  cell*1",
          "   p [b:Note]",
          " row",
          "  cell*1^2",
          "   p [b:Bold] and [c:code] in [:Markdown->https://example.org/md]",
          "  cell*1",
          "   p *stars stay* and `ticks` as typed",
          " row",
          "  cell*1",
          "  cell*1",
          "   p a [b:real] tag",
          "   table",
          "    row",
          "     cell*1",
          "      p inner",
          "p After [i:it]."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(described(test::read_fixture(c.file)), c.expected) << c.file;
    }
}

TEST(MarkdownHtmlTables, EqualTheHtmlReadersTableAndItsSource) {
    const std::string markdown = test::read_fixture("markdown_tables/spans.gfm.md");
    const std::size_t start = markdown.find("<table");
    const std::size_t end = markdown.rfind("</table>") + 8;
    const auto from_markdown = import_markdown(markdown);
    const auto from_html = import_html_text(std::string_view(markdown).substr(start, end - start));
    ASSERT_TRUE(from_markdown && from_html);
    ASSERT_EQ(from_markdown->blocks.size(), 3u);
    ASSERT_EQ(from_html->blocks.size(), 1u);
    EXPECT_EQ(from_markdown->blocks[1], from_html->blocks[0]);

    const auto source = import_html(test::read_fixture("markdown_tables/spans.html"));
    ASSERT_TRUE(source);
    Lines source_lines;
    test::describe_word_blocks(source->blocks, "", source_lines);
    EXPECT_EQ(source_lines, with_paragraphs_around(kSpanTable));
}

TEST(MarkdownHtmlTables, OtherHtmlBlocksStayOutAndTheTextAfterThemIn) {
    struct Case {
        const char* markdown;
        Lines outline;
    };
    const Case cases[] = {
        {"a\n\n<table>\n<tr><td>never closed</td></tr>\n\nafter **it**\n", {"a", "after it"}},
        {"<TABLE\n\nafter\n", {"after"}},
        {"<div>\n<table><tr><td>x</td></tr></table>\n</div>\n\nafter\n", {"after"}},
        {"<!-- <table> -->\n\n<p><table><tr><td>x</td></tr></table>\n\nafter\n", {"after"}},
        // A stray end does not end the table that opens later.
        {"</table>\n\n<table><tr><td>ok</td></tr></table>\n\nafter\n", {"[table]", "after"}},
        // The outer table never closes, so it stays out; the one inside it closes and comes in.
        {"<table>\n\n<table><tr><td>in</td></tr></table>\n\nafter\n", {"[table]", "after"}},
        // After the table's end its HTML block is left out.
        {"<table><tr><td>x</td></tr></table>\n<p>hidden</p>\n\nafter\n", {"[table]", "after"}},
        {"- item\n\n  <table><tr><td>x</td></tr></table>\n\n- next\n", {"item", "[table]", "next"}},
        {"<table><tr><td>\n\n```\n</table>\n```\n\n</td></tr></table>\n\nafter\n", {"[table]", "after"}},
    };
    for (const Case& c : cases) {
        const auto result = import_markdown(c.markdown);
        ASSERT_TRUE(result) << c.markdown;
        EXPECT_EQ(test::outline(result->blocks), c.outline) << c.markdown;
    }
}

}  // namespace
}  // namespace docimport
