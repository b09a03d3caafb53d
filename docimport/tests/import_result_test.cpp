#include "docimport/import_result.hpp"

#include <gtest/gtest.h>

#include "docimport/paragraph_edits.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

using test::bold;
using test::paragraph_of;
using test::plain;

TEST(AddRun, JoinsRunsOfEqualFlagsAndLink) {
    ImportParagraph paragraph;
    add_run(paragraph, "a", RunFlags{.bold = true}, std::nullopt);
    add_run(paragraph, "b", RunFlags{.bold = true}, std::nullopt);
    add_run(paragraph, "c", RunFlags{}, std::nullopt);
    EXPECT_EQ(paragraph.runs, (std::vector<ImportRun>{bold("ab"), plain("c")}));

    ImportParagraph linked;
    add_run(linked, "x", RunFlags{}, std::string("https://a.example"));
    add_run(linked, "y", RunFlags{}, std::nullopt);
    add_run(linked, "z", RunFlags{}, std::nullopt);
    ASSERT_EQ(linked.runs.size(), 2u);
    EXPECT_EQ(linked.runs[0].link, "https://a.example");
    EXPECT_EQ(linked.runs[1].text, "yz");
}

TEST(AddRun, EmptyTextAddsNothing) {
    ImportParagraph paragraph;
    add_run(paragraph, "", RunFlags{.italic = true}, std::nullopt);
    EXPECT_TRUE(paragraph.runs.empty());
    add_run(paragraph, "a", RunFlags{}, std::nullopt);
    add_run(paragraph, "", RunFlags{.italic = true}, std::nullopt);
    EXPECT_EQ(paragraph.runs, std::vector<ImportRun>{plain("a")});
}

// A footnote stands apart from the text on both sides, its white space at either end dropped.
TEST(AddFootnote, TrimmedCutAndNeverJoined) {
    ImportParagraph paragraph;
    add_run(paragraph, "a", RunFlags{}, std::nullopt);
    add_footnote(paragraph, "\t\u00a0note\nsecond \n");
    add_footnote(paragraph, " \n ");
    add_run(paragraph, "b", RunFlags{}, std::nullopt);
    ASSERT_EQ(paragraph.runs.size(), 3u);
    EXPECT_EQ(paragraph.runs[1].footnote, "note\nsecond");
    EXPECT_EQ(paragraph.runs[1].text, "");
    EXPECT_EQ(paragraph.runs[2], plain("b"));
    EXPECT_EQ(paragraph.text(), "ab");

    std::string long_note;
    for (int i = 0; i < 10'001; ++i) long_note += "\u00e9";
    add_footnote(paragraph, long_note);
    EXPECT_EQ(paragraph.runs.back().footnote->size(), 20'000u);
}

TEST(ImportError, DisplayTexts) {
    EXPECT_EQ(to_string(ImportError::Unsupported), "this kind of file cannot be converted");
    EXPECT_EQ(to_string(ImportError::Damaged), "the file is damaged or not what its name says");
    EXPECT_EQ(to_string(ImportError::TooLarge), "the file is too large to convert");
}

TEST(SizeAccount, AllowsExactlyTheLimit) {
    SizeAccount account;
    for (int i = 0; i < 1048576; ++i) ASSERT_TRUE(account.add_block());
    EXPECT_FALSE(account.add_block());
    EXPECT_FALSE(account.add(~std::uint64_t{0}));
    EXPECT_EQ(account.used(), ~std::uint64_t{0});
}

TEST(NoteRunText, CountsVisibleTextOnly) {
    TextStats stats;
    stats.size = 12;
    note_run_text(stats, "   ", false);
    EXPECT_EQ(stats.visible_chars, 0u);
    EXPECT_TRUE(stats.all_bold);
    EXPECT_EQ(stats.max_size, 0);

    note_run_text(stats, "ab c", true);
    stats.size = 24;
    note_run_text(stats, "d\u00A0e", false);
    EXPECT_EQ(stats.visible_chars, 5u);
    EXPECT_EQ(stats.max_size, 24);
    EXPECT_FALSE(stats.all_bold);

    stats.size = std::numeric_limits<float>::quiet_NaN();
    note_run_text(stats, "x", false);
    EXPECT_EQ(stats.max_size, 24);
}

TEST(VisibleRowRuns, SkipsBlankParagraphsAndNestedTables) {
    ImportCell first;
    first.blocks.push_back(ImportBlock{paragraph_of({bold("Head")})});
    first.blocks.push_back(ImportBlock{paragraph_of({plain("  ")})});
    ImportTable nested;
    nested.rows.push_back(ImportRow{{first}, false});
    ImportCell second;
    second.blocks.push_back(ImportBlock{nested});
    second.blocks.push_back(ImportBlock{paragraph_of({plain(" "), bold("x")})});
    EXPECT_EQ(visible_row_runs({first, second}),
              (std::vector<ImportRun>{bold("Head"), plain(" "), bold("x")}));
}

struct MarkerCase {
    std::vector<ImportRun> runs;
    std::optional<std::string> marker;
    std::string text_after;
};

TEST(DetectTypedMarker, Cases) {
    const std::vector<MarkerCase> cases = {
        {{plain("  \u2022 word")}, "\u2022", "word"},
        {{plain("-word")}, std::nullopt, "-word"},
        {{plain("- word")}, "\u2022", "word"},
        {{plain("\uF0B7\tword")}, "\u2022", "word"},
        {{plain("\u2013\tdash")}, "\u2013", "dash"},
        {{plain("\u25e6 circle")}, "\u25e6", "circle"},
        {{plain("1.\tword")}, "1.", "word"},
        {{plain("1. word")}, std::nullopt, "1. word"},
        {{plain("12\tword")}, "12.", "word"},
        {{plain("b)\tword")}, "b)", "word"},
        {{plain("abcd)\tword")}, std::nullopt, "abcd)\tword"},
        {{plain("ab\tword")}, std::nullopt, "ab\tword"},
        {{bold("1"), plain(".\tword")}, "1.", "word"},
        {{plain("\t ")}, std::nullopt, "\t "},
    };
    for (const MarkerCase& c : cases) {
        ImportParagraph paragraph = paragraph_of(c.runs);
        paragraph.indent = 3;
        detect_typed_marker(paragraph);
        EXPECT_EQ(paragraph.marker, c.marker) << c.runs.front().text;
        EXPECT_EQ(paragraph.text(), c.text_after) << c.runs.front().text;
        if (c.marker) {
            EXPECT_EQ(paragraph.indent, 0);
        }
    }
}

TEST(DetectTypedMarker, MarkerAcrossRunsDropsTheFirstRun) {
    ImportParagraph paragraph = paragraph_of({bold("1"), plain(".\tword")});
    detect_typed_marker(paragraph);
    EXPECT_EQ(paragraph.runs, std::vector<ImportRun>{plain("word")});
}

TEST(DetectTypedMarker, LeavesHeadingsAndMarkedParagraphs) {
    ImportParagraph heading = paragraph_of({plain("\u2022 word")});
    heading.style = ImportStyle::Heading;
    detect_typed_marker(heading);
    EXPECT_FALSE(heading.marker);

    ImportParagraph marked = paragraph_of({plain("1.\tword")});
    marked.marker = "a)";
    detect_typed_marker(marked);
    EXPECT_EQ(marked.marker, "a)");
    EXPECT_EQ(marked.text(), "1.\tword");
}

TEST(TrimParagraph, TrimsAcrossRuns) {
    ImportParagraph paragraph = paragraph_of({plain(" "), bold("  one "), plain(" two  "), bold("\n")});
    trim_paragraph(paragraph);
    EXPECT_EQ(paragraph.runs, (std::vector<ImportRun>{bold("one "), plain(" two")}));

    ImportParagraph blank = paragraph_of({plain(" \u3000"), bold("\u00A0")});
    trim_paragraph(blank);
    EXPECT_TRUE(blank.runs.empty());
}

TEST(WhiteSpace, TrimsUnicodeSpaceAtBothEnds) {
    EXPECT_EQ(trim_white_space("\u3000 a\u00a0b \u2029\t"), "a\u00a0b");
    EXPECT_EQ(trim_end_white_space("a\u00e9"), "a\u00e9");
    EXPECT_EQ(trim_end_white_space("a\xA0"), "a\xA0");  // a stray continuation byte is no space
    EXPECT_EQ(trim_end_white_space("\u2028\u2028"), "");
    EXPECT_EQ(trim_start_white_space("\u0085x "), "x ");
}

}  // namespace
}  // namespace docimport
