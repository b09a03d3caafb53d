#include <gtest/gtest.h>

#include "docimport/rtf_fonts.hpp"
#include "docimport/rtf_import.hpp"
#include "docimport/tests/fixture.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/word_describe.hpp"

namespace docimport {
namespace {

std::vector<std::string> describe_rtf(const std::string& body) {
    const auto result = import_rtf("{\\rtf1\\ansi " + body + "}");
    if (!result) return {"error " + std::string(to_string(result.error()))};
    std::vector<std::string> lines = test::describe_word_result(*result);
    lines.erase(lines.begin());
    return lines;
}

struct RtfCase {
    const char* name;
    std::string body;
    std::vector<std::string> expected;
};

// Word writes the bold and italic of complex-script letters as \\ab and \\ai beside \\b and \\i; a file that
// writes neither anywhere comes from a program that shows its bold on every letter.
TEST(RtfImport, ComplexScriptLettersTakeTheirOwnBoldAndItalic) {
    const std::string arabic = "\\u1605?\\u1585?";  // two Arabic letters, each with its fallback
    const std::vector<RtfCase> cases = {
        {"bold as Word writes it",
         "{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b Bold " + arabic + "}",
         {"p [b:Bold \u0645\u0631]"}},
        {"bold of Latin letters only",
         "{\\ab0\\b Bold " + arabic + " end}",
         {"p [b:Bold ]\u0645\u0631 [b:end]"}},
        {"italic of the Arabic letters only, and plain ends it",
         "{\\ai x " + arabic + "{\\plain " + arabic + "}}",
         {"p x [i:\u0645\u0631]\u0645\u0631"}},
        {"a file without the words", "{\\b Bold " + arabic + "}", {"p [b:Bold \u0645\u0631]"}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
}

TEST(RtfImport, TextFlagsAndGroups) {
    const std::vector<RtfCase> cases = {
        {"two paragraphs", "one\\par two", {"p one", "p two"}},
        {"backslash and line feed end a paragraph", "one\\\ntwo", {"p one", "p two"}},
        {"bold off with 0", "\\b on\\b0  off", {"p [b:on] off"}},
        {"group scope", "{\\i in} out", {"p [i:in] out"}},
        {"plain inside a bold group", "{\\b a{\\plain b}c}d", {"p [b:a]b[b:c]d"}},
        {"hidden text", "{\\v secret}shown", {"p shown"}},
        {"ignorable unknown destination skipped", "{\\*\\unknownword skip}kept", {"p kept"}},
        {"unknown word without the mark keeps its text", "{\\unknownword kept}", {"p kept"}},
        {"fonts and style sheet never reach the text",
         "{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}body",
         {"p body"}},
        {"33-letter word: the last letter is text", "\\abcdefghijklmnopqrstuvwxyzabcdefg x", {"p g x"}},
        {"11-digit parameter has no number", "\\li72000000000 a", {"p a"}},
        {"unicode with skip 0 keeps the letter", "\\uc0\\u8364 a", {"p \u20aca"}},
        {"unicode drops one fallback letter", "\\u8364 ab", {"p \u20acb"}},
        {"unicode drops a hex fallback", "\\u8364\\'80x", {"p \u20acx"}},
        {"surrogate value", "\\u55357?", {"p \ufffd"}},
        {"control symbols", "a\\~b\\_c\\{\\}\\\\ hy\\-phen", {"p a\u00a0b\u2011c{}\\ hy\u00adphen"}},
        {"text after the outer group is ignored", "a}b", {"p a"}},
        {"invalid hex escape gives nothing", "a\\'zzb", {"p ab"}},
        {"typed bullet marker", "\\bullet\\tab item", {"p \u2022@0 item"}},
        {"super, sub and their ends",
         "a{\\super 2}b\\sub 3\\super0 4\\nosupersub 5\\super 6\\plain 7",
         {"p a[^:2]b[_:34]5[^:6]7"}},
        {"a footnote's paragraphs stay in the note",
         "a{\\super\\chftn}{\\*\\footnote\\chftn\\pard\\plain\\li720 \\tab n{\\*\\bkmkstart x}\\par m}b",
         {"p a[note:n\nm]b"}},
        {"capitals win over small capitals", "\\scaps a\\caps b\\scaps0 c\\caps0 d", {"p [k:a][C:bc]d"}},
        {"every underline Word writes, and its colour word leaves it alone",
         "{\\ulwave a}{\\ulhwave b}{\\ululdbwave c}{\\uldashd d}{\\uldashdd e}{\\ulldash f}{\\ulthd "
         "g}{\\ulthdash h}"
         "{\\ulthdashd i}{\\ulthdashdd j}{\\ulthldash k}{\\ulc2 l}{\\ulwave\\ulnone m}",
         {"p [u:abcdefghijk]lm"}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
}

// Emoji and links as pandoc and LibreOffice write them.
TEST(RtfImport, SurrogatePairsAndHyperlinkFields) {
    const std::vector<RtfCase> cases = {
        {"a surrogate pair with fallbacks", "\\u55357?\\u56832?", {"p \U0001F600"}},
        {"negative halves, the first without fallback",
         "\\uc0\\u-10179\\uc1\\u-8704\\'3fx",
         {"p \U0001F600x"}},
        {"a first half alone", "\\u55357?a", {"p \ufffda"}},
        {"a second half alone", "a\\u56832?", {"p a\ufffd"}},
        {"two first halves", "\\u55357?\\u55357?\\u56832?", {"p \ufffd\U0001F600"}},
        {"a hyperlink field",
         "A {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a?q=1\"}}{\\fldrslt{\\ul link}}} after",
         {"p A [u:link->https://example.com/a?q=1] after"}},
        {"LibreOffice's field with a tooltip",
         "{\\field{\\*\\fldinst HYPERLINK \"mailto:a@b.c\" \\\\o \"tip\" }{\\fldrslt {mail}}}",
         {"p [:mail->mailto:a@b.c]"}},
        {"a link to a bookmark keeps its text only",
         "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"_Toc1\"}}{\\fldrslt Contents}}",
         {"p Contents"}},
        {"a link to a place in a page",
         "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a\" \\\\l \"part\"}}{\\fldrslt there}}",
         {"p [:there->https://example.com/a#part]"}},
        {"another field keeps its shown text", "{\\field{\\*\\fldinst{PAGE}}{\\fldrslt 3}}", {"p 3"}},
        {"a file link is no outward link",
         "{\\field{\\*\\fldinst{HYPERLINK \"file:///etc/x\"}}{\\fldrslt x}}",
         {"p x"}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
}

// Word writes a text box's text inside the shape's instructions, with a drawing for older readers: the
// box's paragraphs follow the one the shape stands in, read once; in a table's cell, where they cannot
// stand apart, they are left out as before.
TEST(RtfImport, TextBoxesFollowTheirParagraph) {
    const auto shape = [](const std::string& text) {
        return "{\\shp{\\*\\shpinst\\shpleft0\\shpright2000{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt "
               "\\pard\\plain " +
               text + "\\par}}{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard " + text +
               "\\par}}}}";
    };
    EXPECT_EQ(describe_rtf("\\pard\\qc {\\b Before} " + shape("boxed {\\i text}\\par second") + "after\\par" +
                           "\\trowd\\cellx1000\\intbl cell " + shape("lost") + "\\cell\\row\\pard end\\par"),
              (std::vector<std::string>{"p [b:Before] after", "p boxed [i:text]", "p second", "table", " row",
                                        "  cell*1", "   p cell ", "p end"}));
}

// Text deleted by a tracked change is left out, in the body and in a note, as the text now stands;
// inserted text stays.
TEST(RtfImport, TrackedDeletionsAreLeftOut) {
    EXPECT_EQ(describe_rtf("kept {\\deleted\\revauthdel1 gone }{\\revised new} {\\deleted0 back}"
                           "{\\super\\chftn}{\\footnote\\pard note{\\deleted  old}}\\par"),
              (std::vector<std::string>{"p kept new back[note:note]"}));
}

TEST(RtfImport, ClosingBraceAtTopLevelEndsReading) {
    const auto result = import_rtf("{\\rtf1 a}}{b}");
    ASSERT_TRUE(result);
    EXPECT_EQ(test::outline(result->blocks), std::vector<std::string>{"a"});
}

TEST(RtfImport, TitleFromTheInformationGroup) {
    const auto result = import_rtf("{\\rtf1{\\info{\\author Someone}{\\title  The Title }}text}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title, "The Title");
    EXPECT_EQ(test::outline(result->blocks), std::vector<std::string>{"text"});
}

TEST(RtfImport, GroupNestingLimit) {
    const auto deep = [](int depth) { return std::string(depth, '{') + "x" + std::string(depth, '}'); };
    EXPECT_TRUE(import_rtf(deep(256)));
    EXPECT_EQ(import_rtf(deep(257)).error(), ImportError::TooLarge);
}

TEST(RtfImport, FontSizesClamp) {
    const auto size_heading = [](const std::string& fs) {
        const auto result = import_rtf("{\\rtf1 \\fs" + fs + " x}");
        const ImportParagraph& p = test::paragraph_at(result->blocks, 0);
        return p.style == ImportStyle::Heading ? p.heading_level : 0;
    };
    EXPECT_EQ(size_heading("48"), 1);    // 24 points
    EXPECT_EQ(size_heading("32"), 2);    // 16 points
    EXPECT_EQ(size_heading("-5"), 0);    // 1 point
    EXPECT_EQ(size_heading("1000"), 1);  // 200 points
}

TEST(RtfImport, HeadingsFromStylesOutlinesAndAppearance) {
    const std::string sheet = "{\\stylesheet{\\s1 heading 1;}{\\s2 Quote;;}}";
    const std::string long_text(161, 'x');
    const std::vector<RtfCase> cases = {
        {"style name", sheet + "\\s1 Title\\par", {"h1 Title"}},
        {"unknown style", sheet + "\\s2 Quote\\par", {"p Quote"}},
        {"outline level 0", "\\outlinelevel0 T\\par", {"h1 T"}},
        {"outline level 9", "\\outlinelevel9 T\\par", {"p T"}},
        {"14 points bold", "\\fs28\\b T\\par", {"h3 [b:T]"}},
        {"14 points not all bold", "\\fs28{\\b T} u\\par", {"p [b:T] u"}},
        {"161 characters at 24 points", "\\fs48 " + long_text + "\\par", {"p " + long_text}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
}

TEST(RtfImport, ListsIndentsAndAlignment) {
    const std::vector<RtfCase> cases = {
        {"list text with a tab", "{\\listtext 1.\\tab}\\ls1\\ilvl2 item\\par", {"p 1.@2 item"}},
        {"digits alone get a full stop", "{\\listtext 3}item\\par", {"p 3.@0 item"}},
        {"symbol bullet list text",
         "{\\fonttbl{\\f1 Symbol;}}{\\listtext\\f1\\'b7\\tab}item\\par",
         {"p \u2022@0 item"}},
        {"ls without list text", "\\ls1 item\\par", {"p \u2022@0 item"}},
        {"two pars give an empty paragraph", "a\\par\\par", {"p a", "p "}},
        {"pandoc's typed markers take their level from the indent",
         "{\\pard \\li360 \\fi-360 1.\\tx360\\tab one\\par}"
         "{\\pard \\li720 \\fi-360 1.\\tx360\\tab inner\\par}"
         "{\\pard \\li1080 \\fi-360 \\bullet \\tx360\\tab deep\\par}"
         "{\\pard \\li360 \\fi-360 2.\\tx360\\tab two\\par}"
         "{\\pard \\li0 \\fi0 a)\\tab flush\\par}",
         {"p 1.@0 one", "p 1.@1 inner", "p \u2022@2 deep", "p 2.@0 two", "p a)@0 flush"}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
    const auto indent_of = [](const std::string& li) {
        const auto result = import_rtf("{\\rtf1 \\li" + li + " x\\par}");
        return test::paragraph_at(result->blocks, 0).indent;
    };
    EXPECT_EQ(indent_of("720"), 2);
    EXPECT_EQ(indent_of("3600"), 6);
    EXPECT_EQ(indent_of("-200"), 0);
    const auto centred = import_rtf("{\\rtf1 \\qc a\\par b\\par\\pard c\\par}");
    EXPECT_EQ(test::paragraph_at(centred->blocks, 1).align, ImportAlign::Center);
    EXPECT_EQ(test::paragraph_at(centred->blocks, 2).align, ImportAlign::Start);
}

TEST(RtfImport, TablesRowsAndHeaders) {
    const std::string row =
        "\\trowd\\cellx1440\\cellx2880\\cellx5760\\intbl{\\b a}\\cell{\\b b}\\cell{\\b c}\\cell\\row";
    const auto result = import_rtf("{\\rtf1 " + row + row + "\\pard after\\par}");
    ASSERT_TRUE(result);
    const ImportTable& table = test::table_at(result->blocks, 0);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.rows[0].header);
    EXPECT_FALSE(table.rows[1].header);
    EXPECT_EQ(table.column_widths, (std::vector<float>{1440, 1440, 2880}));
    EXPECT_EQ(test::outline(result->blocks), (std::vector<std::string>{"[table]", "after"}));

    const auto narrow = import_rtf("{\\rtf1 \\trowd\\cellx100\\cellx101\\intbl a\\cell b\\cell\\row}");
    EXPECT_EQ(test::table_at(narrow->blocks, 0).column_widths, (std::vector<float>{100, 1}));
    const auto two_edges =
        import_rtf("{\\rtf1 \\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell c\\cell\\row}");
    EXPECT_TRUE(test::table_at(two_edges->blocks, 0).column_widths.empty());

    // An empty paragraph in a cell is dropped; a paragraph after the last cell becomes a cell.
    const auto extra = import_rtf("{\\rtf1 \\trowd\\trhdr\\intbl\\par a\\cell\\intbl b\\par\\row}");
    const ImportTable& extra_table = test::table_at(extra->blocks, 0);
    ASSERT_EQ(extra_table.rows[0].cells.size(), 2u);
    EXPECT_TRUE(extra_table.rows[0].header);
    EXPECT_EQ(extra_table.rows[0].cells[0].blocks.size(), 1u);
}

// LibreOffice writes a cell over two columns as one cell to the farther edge, and a cell over two rows
// with the merge words; Word merges side by side with its own words.
TEST(RtfImport, MergedCellsFitTheGridOfAllRows) {
    const std::string rows =
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
        "\\trowd\\cellx2000\\clvmgf\\cellx3000\\intbl wide\\cell tall\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\intbl d\\cell e\\cell\\cell\\row"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl f\\cell\\cell g\\cell\\row";
    const auto result = import_rtf("{\\rtf1 " + rows + "\\pard after\\par}");
    ASSERT_TRUE(result);
    EXPECT_EQ(test::describe_word_result(*result),
              (std::vector<std::string>{
                  "title: none", "table",    " row",     "  cell*1", "   p a",    "  cell*1",   "   p b",
                  "  cell*1",    "   p c",   " row",     "  cell*2", "   p wide", "  cell*1^2", "   p tall",
                  " row",        "  cell*1", "   p d",   "  cell*1", "   p e",    "  cell*1",   " row",
                  "  cell*2",    "   p f",   "  cell*1", "   p g",   "p after"}));
    EXPECT_EQ(test::table_at(result->blocks, 0).column_widths, (std::vector<float>{1000, 1000, 1000}));
}

// Word writes a row that starts in a later column (a left-out first cell) with the room before its first
// cell; that column stays empty and the cells after it, a merge down among them, keep their columns.
TEST(RtfImport, RowsThatStartInALaterColumnLeaveTheColumnsBeforeEmpty) {
    const std::string rows =
        "\\trowd\\trgaph108\\trleft-108\\cellx1000\\clvmgf\\cellx2000\\cellx3000\\intbl a\\cell tall\\cell "
        "b\\cell\\row"
        "\\trowd\\trgaph108\\trleft-108\\trwWidthB1108\\trftsWidthB3\\clvmrg\\cellx2000\\cellx3000\\intbl "
        "\\cell c\\cell\\row"
        "\\trowd\\trgaph108\\trleft-108\\trwWidthB2108\\trftsWidthB3\\cellx3000\\intbl d\\cell\\row"
        "\\trowd\\trgaph108\\trleft-108\\trwWidthB50\\trftsWidthB2\\cellx1000\\cellx3000\\intbl e\\cell "
        "f\\cell\\row";
    const auto result = import_rtf("{\\rtf1 " + rows + "\\pard after\\par}");
    ASSERT_TRUE(result);
    EXPECT_EQ(
        test::describe_word_result(*result),
        (std::vector<std::string>{"title: none", "table",    " row",   "  cell*1", "   p a",   "  cell*1^2",
                                  "   p tall",   "  cell*1", "   p b", " row",     "  cell*1", "  cell*1",
                                  "  cell*1",    "   p c",   " row",   "  cell*2", "  cell*1", "   p d",
                                  " row",        "  cell*1", "   p e", "  cell*2", "   p f",   "p after"}));
    EXPECT_EQ(test::table_at(result->blocks, 0).column_widths, (std::vector<float>{1108, 1000, 1000}));
}

// Word writes a table nested in a cell as paragraphs of a deeper nesting, their cells and rows ended by
// words of their own and the rows defined in a group after their cells, with text for other readers
// beside it: the nested table stands in its cell, where its rows end, the outer row keeps its cells.
TEST(RtfImport, NestedTablesStandInTheirCells) {
    const auto cell = [](int depth, const std::string& text) {
        return "\\pard\\intbl\\itap" + std::to_string(depth) + " " + text + "\\nestcell";
    };
    const auto row_end = [](const std::string& edges) {
        return "{\\*\\nesttableprops\\trowd" + edges + "\\nestrow}{\\nonesttables\\par }";
    };
    const std::string two = row_end("\\cellx1000\\clvmgf\\cellx2000");
    const std::string body =
        "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap1 outer\\cell" + cell(2, "in1") + cell(2, "in2") +
        two + cell(3, "deep") + row_end("\\cellx500") + cell(2, "in3") + cell(2, "in4") + two +
        "\\pard\\intbl\\itap1 after\\cell\\trowd\\cellx3000\\cellx6000\\row\\pard next\\par";
    EXPECT_EQ(
        describe_rtf(body),
        (std::vector<std::string>{
            "table",       " row",        "  cell*1",    "   p outer",     "  cell*1",        "   table",
            "    row",     "     cell*1", "      p in1", "     cell*1",    "      p in2",     "    row",
            "     cell*1", "      table", "       row",  "        cell*1", "         p deep", "      p in3",
            "     cell*1", "      p in4", "   p after",  "p next"}));
}

// A red word and a grey header cell come in with the colours of the table they name; entry 0, written
// empty, is the automatic colour.
TEST(RtfImport, ColoursOfTextAndCellBackgrounds) {
    const std::string table =
        "{\\colortbl;\\red255\\green0\\blue0;\\ctint255\\blue121\\red31\\green78;"
        "\\red217\\green217\\blue217;}";
    const std::string row =
        "\\trowd\\clcbpat3\\cellx1000\\clcbpat9\\cellx2000\\cellx3000"
        "\\intbl{\\b head}\\cell b\\cell c\\cell\\row";
    // Word shades a cell with a pattern colour over its background: 10 % of black over white, all of red,
    // half of red over dark blue.
    const std::string shades =
        "\\trowd\\clshdng1000\\cellx1000\\clcfpat1\\clshdng10000\\cellx2000\\clcfpat1\\clcbpat2"
        "\\clshdng5000\\cellx3000\\clcbpat1\\clshdng0\\cellx4000\\intbl a\\cell b\\cell c\\cell d\\cell\\row";
    EXPECT_EQ(
        describe_rtf(table + shades + "\\pard after\\par"),
        (std::vector<std::string>{"table", " row", "  cell*1 #e6e6e6", "   p a", "  cell*1 #ff0000", "   p b",
                                  "  cell*1 #8f273d", "   p c", "  cell*1 #ff0000", "   p d", "p after"}));
    EXPECT_EQ(describe_rtf(table +
                           "a {\\cf1 red {\\cf2 blue} red} {\\cf0 auto} {\\cf7 none} "
                           "{\\cf1 x\\plain y}\\par " +
                           row + "\\pard after\\par"),
              (std::vector<std::string>{"p a [#ff0000:red ][#1f4e79:blue][#ff0000: red] auto none "
                                        "[#ff0000:x]y",
                                        "table", " row", "  cell*1 #d9d9d9", "   p [b:head]", "  cell*1",
                                        "   p b", "  cell*1", "   p c", "p after"}));
}

TEST(RtfImport, PageBreaks) {
    EXPECT_EQ(describe_rtf("a\\par\\page b\\par"),
              (std::vector<std::string>{"p a", "p ", "page break", "p b"}));
    // With the in-table flag on, the page word leaves the table pending and adds no break.
    const auto pending = import_rtf("{\\rtf1 \\trowd\\intbl a\\cell\\row\\intbl\\page\\pard b\\par}");
    EXPECT_EQ(test::outline(pending->blocks), (std::vector<std::string>{"[table]", "b"}));
    // A paragraph set to start a page, as LibreOffice writes a page break, follows a break; not in a
    // table or its style sheet.
    EXPECT_EQ(describe_rtf("a\\par \\pard\\plain \\s0\\pagebb\\ql{\\loch\nb}\n\\par \\pard c\\par"),
              (std::vector<std::string>{"p a", "page break", "p b", "p c"}));
    const auto in_table = import_rtf(
        "{\\rtf1 {\\stylesheet{\\s1\\pagebb Chapter;}}\\trowd\\intbl\\pagebb a\\cell\\row\\pard b\\par}");
    EXPECT_EQ(test::outline(in_table->blocks), (std::vector<std::string>{"[table]", "b"}));
}

// A section break starts a page unless the next section's words say it runs on (sbknone) or takes a column,
// as Word writes its section breaks.
TEST(RtfImport, SectionBreaksStartAPageUnlessTheSectionRunsOn) {
    EXPECT_EQ(
        describe_rtf("\\pard one\\par\\sect\\sectd\\sbknone\\pard two\\par"
                     "{\\sect}\\sectd\\ltrsect\\linex0\\pard three\\par"
                     "\\sect\\sectd\\sbkodd\\pard\\par four\\par"
                     "\\sect\\sectd\\sbkcol\\pard five\\par\\sect\\sectd\\trowd\\intbl six\\cell\\row"
                     "\\pard seven\\par\\sect"),
        (std::vector<std::string>{"p one", "p two", "page break", "p three", "page break", "p ", "p four",
                                  "p five", "table", " row", "  cell*1", "   p six", "p seven"}));
}

TEST(RtfImport, PicturesKeepPngAndJpegOnly) {
    const auto result = import_rtf(
        "{\\rtf1 {\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley50 89 50\n4e 47}"
        "{\\pict\\wmetafile8 0102}{\\*\\shppict{\\pict\\jpegblip ffd8}}}");
    ASSERT_TRUE(result);
    std::vector<const ImportBlock::Picture*> pictures;
    for (const ImportBlock& block : result->blocks) {
        if (const auto* p = std::get_if<ImportBlock::Picture>(&block.value)) pictures.push_back(p);
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(*pictures[0]->bytes, (std::vector<std::uint8_t>{0x89, 0x50, 0x4e, 0x47}));
    EXPECT_TRUE(pictures[0]->has_size);
    EXPECT_FLOAT_EQ(pictures[0]->width, 36);
    EXPECT_FLOAT_EQ(pictures[0]->height, 18);
    EXPECT_EQ(*pictures[1]->bytes, (std::vector<std::uint8_t>{0xff, 0xd8}));
    EXPECT_FALSE(pictures[1]->has_size);
}

std::vector<std::vector<std::uint8_t>> pictures_of(const ImportParagraphs& result) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const ImportBlock& block : result.blocks) {
        if (const auto* p = std::get_if<ImportBlock::Picture>(&block.value)) pictures.push_back(*p->bytes);
    }
    return pictures;
}

// LibreOffice puts the picture's name and description in property groups before the data; their
// letters are no picture data, with an even or an odd count of them.
TEST(RtfImport, LibreOfficePicturesKeepTheirBytes) {
    const std::string png = test::read_fixture("libreoffice/gradient.png");
    const std::vector<std::uint8_t> expected(png.begin(), png.end());
    for (const char* file : {"libreoffice/picture-named.rtf", "libreoffice/picture-unnamed.rtf"}) {
        SCOPED_TRACE(file);
        const auto result = import_rtf(test::read_fixture(file));
        ASSERT_TRUE(result);
        EXPECT_EQ(pictures_of(*result), std::vector<std::vector<std::uint8_t>>{expected});
    }
    const auto inline_groups = import_rtf(
        "{\\rtf1 {\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv face}}}{\\*\\blipuid abcd}\\pngblip 89 50}}");
    ASSERT_TRUE(inline_groups);
    EXPECT_EQ(pictures_of(*inline_groups), (std::vector<std::vector<std::uint8_t>>{{0x89, 0x50}}));
}

TEST(RtfFonts, CodePagesAndSymbolFonts) {
    const std::vector<RtfCase> cases = {
        {"wingdings byte", "{\\fonttbl{\\f1 Wingdings;}}\\f1\\'a7\\'41", {"p \u2022A"}},
        {"private-use bullet outside symbol fonts", "\\u-3913?", {"p \uf0b7"}},
        {"private-use bullet in a symbol font", "{\\fonttbl{\\f1 Symbol;}}\\f1\\u-3913?", {"p \u2022"}},
        {"ansicpg 1251", "\\ansicpg1251 \\'c0", {"p \u0410"}},
        {"unknown code page", "\\ansicpg99999 \\'c0", {"p \u00c0"}},
        {"font charset wins over ansicpg",
         "\\ansicpg1252{\\fonttbl{\\f2\\fcharset204 X;}}\\f2\\'c0",
         {"p \u0410"}},
        {"charset without encoding", "\\ansicpg1251{\\fonttbl{\\f2\\fcharset2 X;}}\\f2\\'c0", {"p \u0410"}},
        {"font not in the table", "{\\fonttbl{\\f2\\fcharset204 X;}}\\f5\\'c0", {"p \u00c0"}},
    };
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_rtf(c.body), c.expected);
    }
    RtfFontTable table;
    for (const auto& [number, name] : std::vector<std::pair<int, std::string>>{
             {1, "SymbolPS;;"}, {2, "Wingdings 2;"}, {3, "Symbol MT;"}, {4, "Arial;"}}) {
        RtfFontEntry entry{number, std::nullopt, {}};
        record_rtf_font(table, entry, name);
    }
    EXPECT_TRUE(rtf_font_is_symbol(table, 1));
    EXPECT_TRUE(rtf_font_is_symbol(table, 2));
    EXPECT_TRUE(rtf_font_is_symbol(table, 3));
    EXPECT_FALSE(rtf_font_is_symbol(table, 4));
}

}  // namespace
}  // namespace docimport
