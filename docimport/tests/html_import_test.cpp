#include "docimport/html_import.hpp"

#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "docimport/tests/helpers.hpp"

namespace docimport {
namespace {

using test::outline;
using test::paragraph_at;
using test::table_at;
using Lines = std::vector<std::string>;

ImportParagraphs imported(std::string_view html) {
    auto result = import_html(html);
    EXPECT_TRUE(result) << html;
    return result ? std::move(*result) : ImportParagraphs{};
}

Lines lines(std::string_view html) {
    return outline(imported(html).blocks);
}

// The texts of every cell of a table, row by row.
std::vector<Lines> cell_texts(const ImportTable& table) {
    std::vector<Lines> rows;
    for (const ImportRow& row : table.rows) {
        Lines cells;
        for (const ImportCell& cell : row.cells) {
            std::string text;
            for (const std::string& line : outline(cell.blocks)) text += (text.empty() ? "" : "/") + line;
            cells.push_back(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(HtmlImport, ParagraphsHeadingsAndWhiteSpace) {
    const auto result = imported(
        "<html><head><title>\n  Annual\n\treport  </title><style>p{}</style></head>"
        "<body><h1>Top</h1><h4>Four</h4><h6>Six</h6><p>x  \n y</p><p>\u00a0lead\u00a0 "
        "kept</p></body></html>");
    EXPECT_EQ(result.title, "Annual report");
    EXPECT_EQ(outline(result.blocks), (Lines{"Top", "Four", "Six", "x y", "\u00a0lead\u00a0 kept"}));
    EXPECT_EQ(paragraph_at(result.blocks, 0).style, ImportStyle::Heading);
    EXPECT_EQ(paragraph_at(result.blocks, 0).heading_level, 1);
    EXPECT_EQ(paragraph_at(result.blocks, 1).heading_level, 3);
    EXPECT_EQ(paragraph_at(result.blocks, 2).heading_level, 3);
    EXPECT_EQ(paragraph_at(result.blocks, 3).style, ImportStyle::Body);
}

// No-break spaces show where a browser shows them, at a line's start and after a space too, as word
// processors write spaces typed one after another and empty lines; a line of a break alone is an empty
// line.
TEST(HtmlImport, NoBreakSpacesAndLoneBreaksShow) {
    struct Case {
        std::string html;
        Lines lines;
    };
    const Case cases[] = {
        {"<p>it <span style='mso-spacerun:yes'>&nbsp;&nbsp; </span>x</p>", {"it \u00a0\u00a0 x"}},
        {"<p>&nbsp;&nbsp;indented</p>", {"\u00a0\u00a0indented"}},
        {"<p>a</p><p class=MsoNormal><o:p>&nbsp;</o:p></p><p>b</p>", {"a", "\u00a0", "b"}},
        {"<p>a</p><p><br></p><p>b</p>", {"a", "", "b"}},
        {"<div>a</div><div><br></div><div>b</div>", {"a", "", "b"}},
        {"<p>end&nbsp;</p>", {"end\u00a0"}},
        {"<p>  \n </p><p>text<br></p>", {"text"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.html), c.lines) << c.html;
}

// A browser folds only the spaces of markup; thin, em, narrow no-break and ideographic spaces show as
// written.
TEST(HtmlImport, TypographicSpacesAreKept) {
    struct Case {
        std::string html;
        std::string text;
    };
    const Case cases[] = {
        {"<p>1\u2009000\u2009000</p>", "1\u2009000\u2009000"},
        {"<p>\u00abBonjour\u202f!\u00bb</p>", "\u00abBonjour\u202f!\u00bb"},
        {"<p>em\u2003and\u2002en</p>", "em\u2003and\u2002en"},
        {"<p>\u65e5\u3000\u672c</p>", "\u65e5\u3000\u672c"},
        {"<p>a \u2009 b</p>", "a \u2009 b"},
        {"<p>a \n\t\u2028\u0085 b</p>", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.html), Lines{c.text}) << c.html;
}

TEST(HtmlImport, SelfClosingTitleEndsTheTitle) {
    const auto result = imported("<title/><p>Body text</p>");
    EXPECT_FALSE(result.title);
    EXPECT_EQ(outline(result.blocks), Lines{"Body text"});
}

// What a browser hides, a saved page's menus and dialogs among it, stays out: an element "hidden" or
// styled "display: none", with everything it holds, also elements of its own name nested in it.
TEST(HtmlImport, HiddenElementsStayOut) {
    EXPECT_EQ(lines("<p>shown</p><div hidden><p>menu</p><div><p>inner</p></div><p>more</p></div>"
                    "<p>a <span style='display: none'>x<span>y</span></span>b<img hidden src='data:,'></p>"
                    "<table><tr><td>1</td><td style='DISPLAY:NONE'>2</td><td>3</td></tr></table>"
                    "<div style='display:block'>block</div>"),
              (Lines{"shown", "a b", "[table]", "block"}));
    const auto table =
        imported("<table><tr><td>1</td><td style='display:none'>2</td><td>3</td></tr></table>");
    EXPECT_EQ(cell_texts(table_at(table.blocks, 0)), (std::vector<Lines>{{"1", "3"}}));
}

// A quotation shows in the quotation marks a browser sets around it, single ones inside another.
TEST(HtmlImport, QuotationsShowTheirMarks) {
    EXPECT_EQ(lines("<p>He said <q>go <q>now</q> please</q>.</p><p><q/>x</p>"),
              (Lines{"He said \u201cgo \u2018now\u2019 please\u201d.", "x"}));
}

// A reading over its base stands after it in brackets, as the other readers put Word's and LibreOffice's.
TEST(HtmlImport, RubyReadingsFollowTheirBaseInBrackets) {
    EXPECT_EQ(
        lines("<p><ruby>漢<rt>kan</rt>字<rt>ji</rt></ruby> and <ruby>東<rp>(</rp><rt>tō</rt><rp>)</rp></ruby>"
              " and <ruby>京<rt>kyō</ruby>.</p>"),
        (Lines{"漢(kan)字(ji) and 東(tō) and 京(kyō)."}));
}

// A browser lays a table out by the widths its "col" elements or its cells give, as Word saves them
// (a style's points beside an attribute's pixels) and as editors write shares: the columns keep those
// proportions, and none where a column has none or the kinds mix.
TEST(HtmlImport, TablesKeepTheColumnWidthsThePageGives) {
    const test::WidthCase cases[] = {
        {"col elements, one spanning two",
         "<colgroup><col width='100'><col span='2' style='width: 2in'></colgroup><tr><td>a<td>b<td>c</tr>",
         {75, 144, 144}},
        {"Word's cells, the style before the attribute, a wide cell below",
         "<tr><td width=158 style='width:118.8pt;padding:0cm 5.4pt'>a</td><td width=443 "
         "style='width:332.2pt'>b"
         "</td></tr><tr><td colspan=2>c</td></tr>",
         {118.8f, 332.2f}},
        {"shares", "<tr><td width='30%'>a</td><td width='70%'>b</td></tr>", {30, 70}},
        {"picas", "<tr><td style='width: 3pc'>a</td><td style='width: 2pc'>b</td></tr>", {36, 24}},
        {"a cell below gives what the first row leaves out",
         "<tr><td colspan=2>a</td></tr><tr><td width=50>b</td><td width=150>c</td></tr>",
         {37.5f, 112.5f}},
        {"a share beside a length", "<tr><td width='30%'>a</td><td width='100'>b</td></tr>", {}},
        {"a column without one", "<tr><td>a</td><td width='100'>b</td></tr>", {}},
        {"zero and nonsense", "<tr><td width='0'>a</td><td width='wide'>b</td></tr>", {}},
    };
    for (const test::WidthCase& c : cases) {
        const auto result = imported("<table>" + c.table + "</table>");
        ASSERT_FALSE(result.blocks.empty()) << c.name;
        EXPECT_EQ(test::table_at(result.blocks, 0).column_widths, c.expected) << c.name;
    }
}

TEST(HtmlImport, HeadContentOtherThanTheTitleIsIgnored) {
    EXPECT_EQ(lines("<head><p>hidden</p>head text<title>T</title></head><p>shown</p>"), Lines{"shown"});
}

TEST(HtmlImport, FormattingIsAddedNeverRemoved) {
    const auto result = imported(
        "<p><b>bold <span style='font-weight: normal'>still</span></b> <i>it</i> <a href=' "
        "https://a.example/X '>"
        "link</a> <a href='page.html'>rel</a> <code>c</code></p>");
    const auto& runs = paragraph_at(result.blocks, 0).runs;
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "bold still");
    EXPECT_TRUE(runs[0].flags.bold);
    EXPECT_EQ(runs[2].text, "it");
    EXPECT_TRUE(runs[2].flags.italic);
    EXPECT_EQ(runs[4].text, "link");
    EXPECT_EQ(runs[4].link, "https://a.example/X");
    EXPECT_EQ(runs[5].text, " rel ");
    EXPECT_FALSE(runs[5].link);
    EXPECT_TRUE(runs[6].flags.code);

    // A position or capitals set inside another element's stays until that element ends.
    const auto raised =
        imported("<p>x<sup>2 <b>b</b></sup> H<sub style='font-variant: small-caps'>2</sub>O</p>");
    const auto& marks = paragraph_at(raised.blocks, 0).runs;
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[1].flags, RunFlags{.position = ImportPosition::Superscript});
    EXPECT_EQ(marks[2].flags, (RunFlags{.bold = true, .position = ImportPosition::Superscript}));
    EXPECT_EQ(marks[4].flags,
              (RunFlags{.position = ImportPosition::Subscript, .caps = ImportCaps::SmallCaps}));
    EXPECT_EQ(marks[5].flags, RunFlags{});
}

TEST(HtmlImport, PreformattedText) {
    const auto result = imported("<pre>\r\nline 1\r\n  line 2\n\n\n</pre><p>a<br>b</p><br><p>c</p>");
    EXPECT_EQ(outline(result.blocks), (Lines{"line 1\n  line 2", "a\nb", "", "c"}));
    EXPECT_EQ(paragraph_at(result.blocks, 0).style, ImportStyle::CodeBlock);
    const auto textarea = imported("<textarea>one\ntwo &amp; three</textarea>");
    EXPECT_EQ(outline(textarea.blocks), Lines{"one\ntwo & three"});
    EXPECT_EQ(paragraph_at(textarea.blocks, 0).style, ImportStyle::CodeBlock);
}

TEST(HtmlImport, BlockQuotesAlignmentAndPageBreaks) {
    const auto result = imported(
        "<blockquote><p>quoted</p></blockquote><center>mid</center><p align=right>r</p>"
        "<div style='page-break-before: always'>next page</div><p style='break-before: "
        "avoid-page'>also</p><hr>");
    EXPECT_EQ(outline(result.blocks), (Lines{"quoted", "mid", "r", "|", "next page", "|", "also", "-"}));
    const ImportParagraph& quote = paragraph_at(result.blocks, 0);
    EXPECT_EQ(quote.indent, 1);
    EXPECT_TRUE(quote.runs[0].flags.italic);
    EXPECT_EQ(paragraph_at(result.blocks, 1).align, ImportAlign::Center);
    EXPECT_EQ(paragraph_at(result.blocks, 2).align, ImportAlign::Right);
}

TEST(HtmlImport, ListMarkers) {
    struct Case {
        const char* html;
        Lines markers;
    };
    const Case cases[] = {
        {"<ol start=3><li>a<li>b<li>c</ol>", {"3.", "4.", "5."}},
        {"<ol><li value=10>a<li>b</ol>", {"10.", "11."}},
        {"<ul><li value=10>a<li>b</ul>", {"\u2022", "\u2022"}},
        {"<ol type=i><li>a<li>b<li>c<li>d</ol>", {"i.", "ii.", "iii.", "iv."}},
        {"<ol type=iv><li>a</ol><ol type=b><li>b</ol>", {"1.", "1."}},
        {"<ol type=A start=0><li>a</ol>", {"."}},
        {"<ul><li>1<ul><li>2<ul><li>3<ul><li>4</ul></ul></ul></ul>",
         {"\u2022", "\u25e6", "\u25aa", "\u2022"}},
        {"<ul><li><ul><li>inner</ul></ul>", {"\u25e6"}},
        // An editor's list numbered by its style, which wins over its type.
        {"<ol style='list-style-type: lower-alpha'><li>a<li>b</ol>", {"a.", "b."}},
        {"<ol type=a style='list-style: upper-roman inside'><li>a<li>b</ol>", {"I.", "II."}},
        {"<ol style='list-style-type: disc'><li>a</ol>", {"1."}},
    };
    for (const Case& c : cases) {
        Lines markers;
        for (const ImportBlock& block : imported(c.html).blocks) {
            markers.push_back(std::get<ImportParagraph>(block.value).marker.value_or("none"));
        }
        EXPECT_EQ(markers, c.markers) << c.html;
    }
}

// Word saves its list items as paragraphs whose labels stand in spans it marks to be ignored: each label
// becomes the item's marker at the paragraph's level, a symbol font's bullet a bullet.
TEST(HtmlImport, WordListParagraphsKeepTheirLabelsAsMarkers) {
    const auto item = [](const std::string& list, const std::string& label, const std::string& text) {
        return "<p class=MsoListParagraph style='margin-left:36.0pt;mso-list:" + list +
               "'><![if !supportLists]><span style='font-family:Symbol'><span style='mso-list:Ignore'>" +
               label +
               "<span style='font:7.0pt \"Times New Roman\"'>&nbsp;&nbsp;&nbsp; </span></span></span>"
               "<![endif]>" +
               text + "</p>";
    };
    const auto result =
        imported(item("l0 level1 lfo1", "1.", "First") + item("l0 level2 lfo1", "a.", "Sub") +
                 item("l0 level1 lfo1", "2.", "<b>Second</b>") + item("l1 level1 lfo2", "\u00b7", "Dot") +
                 item("l1 level2 lfo2", "o", "Circle") + item("l1 level3 lfo2", "\u00a7", "Square") +
                 "<p style='mso-list:l0 level1 lfo1'>no label</p>"
                 "<p><span style='mso-list:Ignore'>3.</span> not a list</p>");
    Lines described;
    for (const ImportBlock& block : result.blocks) {
        const auto& paragraph = std::get<ImportParagraph>(block.value);
        described.push_back(paragraph.marker.value_or("none") + "@" + std::to_string(paragraph.list_level) +
                            " " + paragraph.text());
    }
    EXPECT_EQ(described, (Lines{"1.@0 First", "a.@1 Sub", "2.@0 Second", "\u2022@0 Dot", "\u25e6@1 Circle",
                                "\u25aa@2 Square", "none@0 no label", "none@0 3. not a list"}));
}

// A reversed list counts down as a browser numbers it: from its start, or from its count of items, a nested
// list's items not among them.
TEST(HtmlImport, ReversedListsCountDown) {
    const auto result = imported(
        "<ol REVERSED><li>three<li>two<ol><li>inner a<li>inner b</ol><li>one</ol>"
        "<ol reversed start=10 type=i><li>ten<li value=4>four<li>three</ol>"
        "<ol reversed><li>b<li>a</ol><ul reversed><li>dot</ul>");
    std::vector<std::string> markers;
    for (const ImportBlock& block : result.blocks) {
        const ImportParagraph& para = std::get<ImportParagraph>(block.value);
        markers.push_back(para.marker.value_or("") + " " + para.text());
    }
    EXPECT_EQ(markers, (Lines{"3. three", "2. two", "1. inner a", "2. inner b", "1. one", "x. ten",
                              "iv. four", "iii. three", "2. b", "1. a", "\u2022 dot"}));
}

TEST(HtmlImport, ListLevelsAndIndents) {
    const auto result = imported("<ul><li>one<ul><li>two</ul><p>after</p></ul>");
    EXPECT_EQ(outline(result.blocks), (Lines{"one", "two", "after"}));
    EXPECT_EQ(paragraph_at(result.blocks, 0).list_level, 0);
    EXPECT_EQ(paragraph_at(result.blocks, 0).indent, 0);
    EXPECT_EQ(paragraph_at(result.blocks, 1).list_level, 1);
    EXPECT_EQ(paragraph_at(result.blocks, 1).indent, 0);
    EXPECT_FALSE(paragraph_at(result.blocks, 2).marker);
    EXPECT_EQ(paragraph_at(result.blocks, 2).indent, 1);
}

TEST(HtmlImport, Tables) {
    const auto result = imported(
        "<table>stray <caption>dropped</caption>\n <thead><tr><td>H1<td>H2</thead>"
        "<tbody><tr> <td colspan=0>a<td colspan=500>b<td colspan=x>c</tr><tr></tr>"
        "<tr><th>x<th>y</tr></tbody></table>"
        "<table><td>no tr</td></table><table></table><table><caption>z</caption></table>");
    ASSERT_EQ(outline(result.blocks), (Lines{"[table]", "[table]"}));
    const ImportTable& first = table_at(result.blocks, 0);
    EXPECT_EQ(cell_texts(first), (std::vector<Lines>{{"H1", "H2"}, {"a", "b", "c"}, {"x", "y"}}));
    EXPECT_TRUE(first.rows[0].header);
    EXPECT_FALSE(first.rows[1].header);
    EXPECT_TRUE(first.rows[2].header);
    EXPECT_EQ(first.rows[1].cells[0].colspan, 1);
    EXPECT_EQ(first.rows[1].cells[1].colspan, 64);
    EXPECT_EQ(first.rows[1].cells[2].colspan, 1);
    EXPECT_TRUE(first.column_widths.empty());
    EXPECT_TRUE(paragraph_at(first.rows[2].cells[0].blocks, 0).runs[0].flags.bold);
    EXPECT_EQ(cell_texts(table_at(result.blocks, 1)), std::vector<Lines>{{"no tr"}});
}

// Cells are aligned as a browser shows them: by their own alignment, else their row's, their row group's or
// their table's text-align (a table's align attribute places the table), else heading cells centred.
TEST(HtmlImport, CellsAlignAsTheirRowsAndTablesSay) {
    const auto result = imported(
        "<table align=right><tr><th>centre<td>start<th align=left>left</tr>"
        "<tr align=center><td>row<td align=right>own</tr></table>"
        "<table style='text-align:right'><tbody align=justify><tr><td>group</tr></tbody>"
        "<tr><th>table<td style='text-align:center'>cell</tr></table>"
        "<div align=right><table><tr><th>around</tr></table></div>");
    ASSERT_EQ(outline(result.blocks), (Lines{"[table]", "[table]", "[table]"}));
    std::vector<std::vector<ImportAlign>> aligns;
    for (std::size_t t = 0; t < 3; ++t) {
        for (const ImportRow& row : table_at(result.blocks, t).rows) {
            auto& cells = aligns.emplace_back();
            for (const ImportCell& cell : row.cells) cells.push_back(paragraph_at(cell.blocks, 0).align);
        }
    }
    using enum ImportAlign;
    EXPECT_EQ(aligns, (std::vector<std::vector<ImportAlign>>{
                          {Center, Start, Start}, {Center, Right}, {Justify}, {Right, Center}, {Right}}));
}

// A red word and a grey header cell come in with their colours; an inner colour wins while it lasts.
TEST(HtmlImport, ColoursOfTextAndCells) {
    const ImportColour red{255, 0, 0};
    const ImportColour blue{0, 0, 255};
    const auto result = imported(
        "<p>a <span style='color:#f00'>red <b style='color: blue'>blue</b> again</span> "
        "<font color=red>font</font> plain</p>"
        "<table><tr bgcolor='#cccccc'><th style='background-color: #d9d9d9'>head</th><th>row</th></tr>"
        "<tr><td>none</td></tr></table>");
    const auto& runs = paragraph_at(result.blocks, 0).runs;
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[1].text, "red ");
    EXPECT_EQ(runs[1].flags, RunFlags{.colour = red});
    EXPECT_EQ(runs[2].flags, (RunFlags{.bold = true, .colour = blue}));
    EXPECT_EQ(runs[3].flags, RunFlags{.colour = red});
    EXPECT_EQ(runs[5].text, "font");
    EXPECT_EQ(runs[5].flags, RunFlags{.colour = red});
    EXPECT_EQ(runs[6].flags, RunFlags{});
    const ImportTable& table = table_at(result.blocks, 1);
    EXPECT_EQ(table.rows[0].cells[0].shading, (ImportColour{217, 217, 217}));
    EXPECT_EQ(table.rows[0].cells[1].shading, (ImportColour{204, 204, 204}));
    EXPECT_EQ(table.rows[1].cells[0].shading, std::nullopt);

    // A cell of no background shows its row's, its row group's or its table's.
    const auto layered = imported(
        "<table bgcolor='#eeeeee'><thead style='background: navy'><tr><th>head</th></tr></thead>"
        "<tbody><tr><td>table</td></tr><tr style='background-color: teal'><td>row</td></tr></tbody>"
        "<tr><td>after the group</td></tr></table>");
    const ImportTable& groups = table_at(layered.blocks, 0);
    ASSERT_EQ(groups.rows.size(), 4u);
    EXPECT_EQ(groups.rows[0].cells[0].shading, (ImportColour{0, 0, 128}));
    EXPECT_EQ(groups.rows[1].cells[0].shading, (ImportColour{238, 238, 238}));
    EXPECT_EQ(groups.rows[2].cells[0].shading, (ImportColour{0, 128, 128}));
    EXPECT_EQ(groups.rows[3].cells[0].shading, (ImportColour{238, 238, 238}));
}

TEST(HtmlImport, CaptionAfterARowJoinsTheCurrentCell) {
    const auto result = imported("<table><tr><td>a<caption>cap</caption></table>");
    EXPECT_EQ(cell_texts(table_at(result.blocks, 0)), std::vector<Lines>{{"a/cap"}});
}

TEST(HtmlImport, NestedTablesAndBlocksOutsideRows) {
    const auto result = imported(
        "<table><tr><td>outer<table><tr><td>inner</table>after</table>"
        "<table><hr><img src='data:image/png;base64,AAAA'></table><p>next</p>");
    ASSERT_EQ(outline(result.blocks), (Lines{"[table]", "next"}));
    const ImportCell& cell = table_at(result.blocks, 0).rows[0].cells[0];
    ASSERT_EQ(outline(cell.blocks), (Lines{"outer", "[table]", "after"}));
    EXPECT_EQ(cell_texts(table_at(cell.blocks, 1)), std::vector<Lines>{{"inner"}});
}

TEST(HtmlImport, PageBreakInsideATableIsIgnored) {
    EXPECT_EQ(lines("<table><tr><td><p style='page-break-before:always'>x</p></table>"), Lines{"[table]"});
}

TEST(HtmlImport, DataUrlPictures) {
    const std::string bytes = "any picture bytes";
    const std::string payload = base::base64::encode(bytes);
    const std::string broken = payload.substr(0, 8) + "\n  " + payload.substr(8);
    const auto result =
        imported("<p>before<img src='data:image/png;base64," + broken +
                 "' width=100 height=50>after</p>"
                 "<img src='data:image/svg+xml,<svg/>'><img src='pic.png'><img src='DATA:x;base64,AAAA'>"
                 "<img src='data:image/png;base64,!!!!'>");
    ASSERT_EQ(outline(result.blocks), (Lines{"before", "[picture]", "after"}));
    const auto& picture = std::get<ImportBlock::Picture>(result.blocks[1].value);
    EXPECT_EQ(std::string(picture.bytes->begin(), picture.bytes->end()), bytes);
    EXPECT_TRUE(picture.has_size);
    EXPECT_EQ(picture.width, 75.0f);
    EXPECT_EQ(picture.height, 37.5f);

    const auto unsized =
        imported("<img src='data:image/png;base64," + payload.substr(0, payload.find('=')) + "'>");
    ASSERT_EQ(unsized.blocks.size(), 1u);
    EXPECT_FALSE(std::get<ImportBlock::Picture>(unsized.blocks[0].value).has_size);
}

TEST(HtmlImport, PictureWithOnlyAWidthTakesItsHeightFromThePicture) {
    // A grey PNG of 200 by 100 pixels.
    const std::string png =
        "iVBORw0KGgoAAAANSUhEUgAAAMgAAABkCAAAAADm7SDXAAAAKUlEQVR42u3BAQEAAACCIP+"
        "vbkhAAQAAAAAAAAAAAAAAAAAAAAAAAPBiToQAA"
        "UDCSS0AAAAASUVORK5CYII=";
    const auto result = imported("<img src='data:image/png;base64," + png + "' style='width: 100px'>");
    ASSERT_EQ(result.blocks.size(), 1u);
    const auto& picture = std::get<ImportBlock::Picture>(result.blocks[0].value);
    EXPECT_TRUE(picture.has_size);
    EXPECT_EQ(picture.width, 75.0f);
    EXPECT_EQ(picture.height, 37.5f);

    // Bytes that are no picture leave it without a size.
    const auto unknown = imported("<img src='data:image/png;base64,AAAA' width=100>");
    EXPECT_FALSE(std::get<ImportBlock::Picture>(unknown.blocks.at(0).value).has_size);
}

TEST(HtmlImport, NestingLimits) {
    std::string divs;
    for (int i = 0; i < 1024; ++i) divs += "<div>";
    EXPECT_TRUE(import_html(divs + "x"));
    EXPECT_EQ(import_html(divs + "<div>x").error(), ImportError::TooLarge);

    std::string tables;
    for (int i = 0; i < 256; ++i) tables += "<table><tr><td>";
    EXPECT_TRUE(import_html(tables + "x"));
    EXPECT_EQ(import_html(tables + "<table>x").error(), ImportError::TooLarge);

    std::string lists;
    for (int i = 0; i < 1025; ++i) lists += "<ul/>";
    EXPECT_EQ(import_html(lists).error(), ImportError::TooLarge);
}

TEST(HtmlImport, AnyBytesGiveAResult) {
    EXPECT_EQ(lines(""), Lines{});
    EXPECT_EQ(lines("</p></table></li></ul>"), Lines{});
    EXPECT_EQ(lines("<td>cell without table</td>"), Lines{"cell without table"});
    EXPECT_EQ(lines("<p>a<b>b</i>c</p>"), Lines{"abc"});
}

}  // namespace
}  // namespace docimport
