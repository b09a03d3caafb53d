#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive/zip_reader.hpp"
#include "layout/epub/epub_check.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/epub/epub_escape.hpp"
#include "layout/epub/epub_writer.hpp"
#include "layout/epub/tests/epubcheck.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/idml/tests/whole_document.hpp"
#include "layout/model/default_document.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::epub {
namespace {

using namespace layout::model;
using idml::testing::place_story;
using idml::testing::text_cell;
using idml::testing::text_run;

std::string entry_text(const std::vector<std::byte>& bytes, std::string_view name) {
    auto zip = archive::ZipReader::open_memory(bytes);
    if (!zip) return {};
    const archive::Entry* entry = zip->find(name);
    if (!entry) return {};
    std::string text(entry->size, '\0');
    (void)zip->read(*entry, std::as_writable_bytes(std::span(text.data(), text.size())));
    return text;
}

Para para(std::optional<std::string> style, std::vector<Run> runs) {
    Para p;
    p.style = std::move(style);
    p.runs = std::move(runs);
    return p;
}

// A document of one page with one text frame whose story holds the given blocks.
Document story_document(BlockList blocks) {
    Document document = default_styles(layout::model::Setup{});
    Story story;
    story.id = take_id(document);
    story.blocks = std::move(blocks);
    place_story(document, std::move(story), {0, 0, 100, 100});
    return document;
}

// A picture frame at `bounds` showing a PNG picture of that name, which it adds to the document.
Item png_frame(Document& document, std::string name, geometry::Rect bounds) {
    PictureAsset picture;
    picture.id = take_id(document);
    picture.name = std::move(name);
    picture.data = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    document.assets.push_back(picture);
    Item frame;
    frame.id = take_id(document);
    frame.bounds = bounds;
    ImageFrame image;
    image.asset = picture.id;
    frame.kind = image;
    return frame;
}

TEST(EpubEscape, TextAndAttributesDropWhatXmlCannotCarry) {
    EXPECT_EQ(escape_epub_text("a\nb\tc'<&>\x01\xEF\xBF\xBE"), "a<br/>b c&apos;&lt;&amp;&gt;");
    EXPECT_EQ(escape_epub_attr("x\r\ny\xE2\x80\xA8z\""), "x  y z&quot;");
}

TEST(EpubContent, ClassNamesRunsAndLists) {
    EXPECT_EQ(epub_class_name(std::nullopt), "p-basic");
    EXPECT_EQ(epub_class_name("Body Text 2"), "p-body-text-2");
    EXPECT_EQ(epub_class_name("--x--"), "p-x");

    layout::model::Run styled = text_run("t");
    styled.props->font = FontRequest{"Helvetica", 700, true, 100};
    styled.props->underline = true;
    styled.link = Link{UrlLink{"https://example.org/?a&b"}};
    layout::model::Run page_link = text_run("p");
    page_link.link = Link{PageLink{2}};
    layout::model::Run relative = text_run("r");
    relative.link = Link{UrlLink{"chapter 2"}};
    const Document document = default_styles(layout::model::Setup{});
    EpubInlineState state;
    EXPECT_EQ(epub_runs_html(document, {styled, page_link, relative}, TextFormat{}, state),
              "<a href=\"https://example.org/?a&amp;b\"><u><i><b>t</b></i></u></a>pr");
}

// A document's script or file address is shown as text, never written as a link a reader follows.
TEST(EpubContent, ScriptAndFileAddressesAreNotLinked) {
    layout::model::Run script = text_run("s");
    script.link = Link{UrlLink{"JavaScript:alert(1)"}};
    layout::model::Run local = text_run("f");
    local.link = Link{UrlLink{"file:///etc/passwd"}};
    const Document document = default_styles(layout::model::Setup{});
    EpubInlineState state;
    EXPECT_EQ(epub_runs_html(document, {script, local}, TextFormat{}, state), "sf");
}

TEST(EpubContent, ReadingOrderHeadingsAndTables) {
    Table table;
    table.columns = {50, 50};
    table.rows = {10, 10};
    table.header_rows = 1;
    Cell header;
    header.column_span = 0;
    header.paragraphs = {para(std::nullopt, {text_run("a")}), para(std::nullopt, {text_run("b")})};
    Cell body;
    body.row = 1;
    body.paragraphs = {Para{}};
    table.cells = {header, body};
    Document document = story_document(
        {para("h1", {text_run("Title")}), para("h1", {}), table, para(std::nullopt, {text_run("x")})});
    const EpubContent content = build_epub_content(document);
    ASSERT_EQ(content.headings.size(), 1u);  // the empty heading has no entry
    EXPECT_EQ(content.headings[0].text, "Title");
    EXPECT_NE(content.body.find("<h1 id=\"h1\" class=\"p-h1\">Title</h1>"), std::string::npos)
        << content.body;
    EXPECT_NE(content.body.find("<h1 id=\"h2\""), std::string::npos);
    EXPECT_NE(
        content.body.find("<thead>\n<tr><th rowspan=\"1\"><p>a</p><p>b</p></th></tr>\n</thead>\n<tbody>\n"
                          "<tr><td colspan=\"1\" rowspan=\"1\"></td></tr>\n</tbody>\n</table>"),
        std::string::npos)
        << content.body;
    EXPECT_NE(content.style_sheet.find(".p-basic {"), std::string::npos);
}

// A row's cells go by column whatever their order in the table, and a place no cell starts in nor
// spans into is an empty cell, so that the cells after it keep their columns in a reader.
TEST(EpubContent, TableCellsKeepTheirColumns) {
    struct Case {
        const char* name;
        std::vector<double> columns;
        std::size_t rows;
        std::vector<Cell> cells;
        const char* rows_html;
    };
    const std::vector<Case> cases = {
        {"stored right to left",
         {50, 50},
         1,
         {text_cell(0, 1, "B"), text_cell(0, 0, "A")},
         "<tr><td colspan=\"1\" rowspan=\"1\">A</td><td colspan=\"1\" rowspan=\"1\">B</td></tr>\n"},
        {"a lone cell in the second column",
         {50, 50},
         1,
         {text_cell(0, 1, "right")},
         "<tr><td></td><td colspan=\"1\" rowspan=\"1\">right</td></tr>\n"},
        {"a cell two rows deep leaves its place below; the place after it is empty",
         {50, 50, 50},
         2,
         {text_cell(1, 2, "z"), text_cell(0, 0, "tall", 2), text_cell(0, 1, "b")},
         "<tr><td colspan=\"1\" rowspan=\"2\">tall</td><td colspan=\"1\" rowspan=\"1\">b</td></tr>\n"
         "<tr><td></td><td colspan=\"1\" rowspan=\"1\">z</td></tr>\n"},
        {"a cell two columns wide leaves its places to the right",
         {50, 50, 50},
         1,
         {text_cell(0, 2, "c"), text_cell(0, 0, "wide", 1, 2)},
         "<tr><td colspan=\"2\" rowspan=\"1\">wide</td><td colspan=\"1\" rowspan=\"1\">c</td></tr>\n"},
        {"an empty place at a row's end is left out",
         {50, 50},
         2,
         {text_cell(0, 0, "a"), text_cell(1, 1, "d")},
         "<tr><td colspan=\"1\" rowspan=\"1\">a</td></tr>\n"
         "<tr><td></td><td colspan=\"1\" rowspan=\"1\">d</td></tr>\n"},
    };
    for (const Case& c : cases) {
        Table table;
        table.columns = c.columns;
        table.rows.assign(c.rows, 10);
        table.cells = c.cells;
        const EpubContent content = build_epub_content(story_document({table}));
        EXPECT_NE(content.body.find(std::string("<table>\n") + c.rows_html + "</table>"), std::string::npos)
            << c.name << "\n"
            << content.body;
    }
}

// Header rows are the table's head and footer rows its foot, which a reader repeats on each page the
// table runs over; a cell spanning from one group into the next keeps the table ungrouped, as a reader
// would cut its span.
TEST(EpubContent, HeaderAndFooterRowsAreTheTablesHeadAndFoot) {
    const std::string h = "<tr><th colspan=\"1\" rowspan=\"1\">h</th></tr>\n";
    const std::string b = "<tr><td colspan=\"1\" rowspan=\"1\">b</td></tr>\n";
    const std::string f = "<tr><td colspan=\"1\" rowspan=\"1\">f</td></tr>\n";
    const std::string deep = "<tr><th colspan=\"1\" rowspan=\"2\">h</th></tr>\n<tr></tr>\n";
    struct Case {
        const char* name;
        std::uint64_t header_rows, footer_rows;
        std::vector<Cell> cells;
        std::string rows_html;
    };
    const Case cases[] = {
        {"a head, a body and a foot",
         1,
         1,
         {text_cell(0, 0, "h"), text_cell(1, 0, "b"), text_cell(2, 0, "f")},
         "<thead>\n" + h + "</thead>\n<tbody>\n" + b + "</tbody>\n<tfoot>\n" + f + "</tfoot>\n"},
        {"a foot only",
         0,
         1,
         {text_cell(0, 0, "b"), text_cell(1, 0, "b"), text_cell(2, 0, "f")},
         "<tbody>\n" + b + b + "</tbody>\n<tfoot>\n" + f + "</tfoot>\n"},
        {"header rows only",
         3,
         0,
         {text_cell(0, 0, "h"), text_cell(1, 0, "h"), text_cell(2, 0, "h")},
         "<thead>\n" + h + h + h + "</thead>\n"},
        {"no header or footer rows",
         0,
         0,
         {text_cell(0, 0, "b"), text_cell(1, 0, "b"), text_cell(2, 0, "b")},
         b + b + b},
        {"a header cell reaching into the body",
         1,
         0,
         {text_cell(0, 0, "h", 2), text_cell(2, 0, "b")},
         deep + b},
    };
    for (const Case& c : cases) {
        Table table;
        table.columns = {50};
        table.rows.assign(3, 10);
        table.header_rows = c.header_rows;
        table.footer_rows = c.footer_rows;
        table.cells = c.cells;
        const EpubContent content = build_epub_content(story_document({table}));
        EXPECT_NE(content.body.find("<table>\n" + c.rows_html + "</table>"), std::string::npos)
            << c.name << "\n"
            << content.body;
    }
}

layout::model::Run special_run(RunSpecial special) {
    layout::model::Run run;
    run.special = std::move(special);
    return run;
}

// A footnote is a link at its place and a note after its paragraph, numbered per story as printed; a
// cross-reference shows its text; page numbers, section markers and anchors stay out.
TEST(EpubContent, FootnotesAndCrossReferences) {
    Table table;
    table.columns = {50};
    table.rows = {10};
    Cell cell;
    cell.paragraphs = {para(std::nullopt, {text_run("cell"), special_run(Footnote{"In a cell."})})};
    table.cells = {cell};
    Document document = story_document({
        para("h1", {text_run("Origins"), special_run(Anchor{"start"})}),
        para(std::nullopt,
             {text_run("See"), special_run(Footnote{"First & \"only\"\nnote."}), text_run(".")}),
        table,
        para(std::nullopt,
             {special_run(CrossRef{Anchor{"start"}, "\u201c{text}\u201d on page {page}", "?"}),
              special_run(CrossRef{HeadingTarget{"Origins"}, "{text}", "?"}),
              special_run(CrossRef{Anchor{"nowhere"}, "{text}", "(missing)"}), special_run(PageNumber{}),
              special_run(SectionMarker{}), special_run(Footnote{"Second."})}),
    });
    const std::string body = build_epub_content(document).body;
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"the first note's link",
         "<p class=\"p-basic\">See<sup><a epub:type=\"noteref\" href=\"#note-1\" "
         "id=\"noteref-1\">1</a></sup>.</p>\n"},
        {"its note right after the paragraph",
         "</p>\n<aside epub:type=\"footnote\" id=\"note-1\"><p><a href=\"#noteref-1\">1</a> First &amp; "
         "&quot;only&quot;<br/>note.</p></aside>\n<table>"},
        {"a cell's note after its table, numbered from 1 as printed",
         "</table>\n<aside epub:type=\"footnote\" id=\"note-2\"><p><a href=\"#noteref-2\">1</a> In a "
         "cell.</p></aside>\n"},
        {"the anchor's id where it stands",
         "<h1 id=\"h1\" class=\"p-h1\">Origins<span id=\"anchor-7374617274\"></span></h1>"},
        {"cross-references without the page part, leading to their anchor or heading, then the second note "
         "of the story",
         "<p class=\"p-basic\"><a href=\"#anchor-7374617274\">\u201cOrigins\u201d on page </a><a "
         "href=\"#h1\">Origins</a>(missing)<sup><a epub:type=\"noteref\" "
         "href=\"#note-3\" id=\"noteref-3\">2</a></sup></p>\n<aside epub:type=\"footnote\" "
         "id=\"note-3\"><p><a href=\"#noteref-3\">2</a> Second.</p></aside>\n"},
    };
    for (const Case& c : cases) EXPECT_NE(body.find(c.expected), std::string::npos) << c.name << "\n" << body;
}

// A text variable shows the same words on every page, which the book keeps in their place, formatted as
// the run; one that shows its own page's words, as page numbers do, has no page in a book.
TEST(EpubContent, ATextVariableShowsItsWordsInTheBook) {
    const struct {
        TextVariableKind kind;
        std::string_view shown;
    } cases[] = {
        {TitleVariable{}, "<p class=\"p-basic\">[The Title]</p>"},
        {AuthorVariable{}, "<p class=\"p-basic\">[<b>A. Writer</b>]</p>"},
        {CustomVariable{"one & two"}, "<p class=\"p-basic\">[one &amp; two]</p>"},
        {DateVariable{"yyyy"}, "<p class=\"p-basic\">[20"},
        {RunningHeader{"h1"}, "<p class=\"p-basic\">[]</p>"},
        {SectionMarker{}, "<p class=\"p-basic\">[]</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        layout::model::Run variable = special_run(VariableRef{"v"});
        if (std::holds_alternative<AuthorVariable>(c.kind)) variable.style = "bold";
        Document document = story_document({para(std::nullopt, {text_run("["), variable, text_run("]")})});
        document.info.title = "The Title";
        document.info.author = "A. Writer";
        document.variables = {{"v", c.kind}};
        const std::string body = build_epub_content(document).body;
        EXPECT_NE(body.find(c.shown), std::string::npos) << body;
    }
    // The pages' name and date, when the book is given them.
    Document named = story_document({para(std::nullopt, {special_run(VariableRef{"file"}), text_run(" of "),
                                                         special_run(VariableRef{"date"})})});
    named.variables = {{"file", FileNameVariable{}}, {"date", DateVariable{"dd.MM.yyyy"}}};
    const compose::CompositionJob job{"report.qrld", {2024, 3, 5}};
    EXPECT_NE(build_epub_content(named, page_targets(named), job).body.find("report.qrld of 05.03.2024"),
              std::string::npos);
    Document unknown = story_document({para(std::nullopt, {text_run("["), special_run(VariableRef{"v"}),
                                                           special_run(PageNumber{}), text_run("]")})});
    EXPECT_NE(build_epub_content(unknown).body.find("<p class=\"p-basic\">[]</p>"), std::string::npos);
}

// Text in a language of its own says so, a paragraph set right to left reads so, and a cross-reference
// leads to its anchor, which the book marks where it stands.
// A book has no frames: a frame's link leads from its story's text, as the whole frame leads in a PDF,
// where a run has no link of its own and its frames agree on where to go.
TEST(EpubContent, AFrameLinkLeadsFromItsStorysText) {
    layout::model::Run own = text_run("own");
    own.link = Link{UrlLink{"https://example.org/own"}};
    Table table;
    table.columns = {50};
    table.rows = {10};
    table.cells = {text_cell(0, 0, "cell")};
    const auto linked = [&](std::vector<std::optional<Link>> links) {
        Document document = story_document(
            {para(std::nullopt, {text_run("plain"), own, special_run(Footnote{"Note."})}), table});
        for (std::size_t i = 1; i < links.size(); ++i) idml::testing::thread_onto_new_page(document);
        for (std::size_t i = 0; i < links.size(); ++i)
            document.pages.make_mut(i).items.make_mut().back().link = links[i];
        return build_epub_content(document).body;
    };
    const Link frame{UrlLink{"https://example.org/frame"}};
    struct Case {
        const char* name;
        std::vector<std::optional<Link>> links;
        std::string href;  // where the text leads, or nowhere
    };
    const Case cases[] = {
        {"one linked frame", {frame}, "https://example.org/frame"},
        {"two frames linking to one place", {frame, frame}, "https://example.org/frame"},
        {"two frames linking to two places", {frame, Link{UrlLink{"https://example.org/b"}}}, ""},
        {"a linked frame and one without", {frame, std::nullopt}, ""},
        {"a frame linking to its page", {Link{PageLink{0}}}, "#page-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = linked(c.links);
        const auto led = [&](std::string text) {
            return c.href.empty() ? text : "<a href=\"" + c.href + "\">" + text + "</a>";
        };
        EXPECT_NE(body.find(led("plain") +
                            "<a href=\"https://example.org/own\">own</a><sup><a epub:type=\"noteref\""),
                  std::string::npos)
            << body;
        EXPECT_NE(body.find("<td colspan=\"1\" rowspan=\"1\">" + led("cell") + "</td>"), std::string::npos)
            << body;
    }
}

// A book has no pages: a link to one, from text or a picture, leads to what the page shows first from
// the top, the paragraph or table its frame starts with or its picture, marked with the page's id; a
// link to a page that shows nothing the book holds stays text.
TEST(EpubContent, APageLinkLeadsToWhatThePageShowsFirst) {
    const auto to_page = [](std::string text, std::uint64_t page) {
        layout::model::Run run = text_run(std::move(text));
        run.link = Link{PageLink{page}};
        return run;
    };
    Table table;
    table.columns = {50};
    table.rows = {10};
    table.cells = {text_cell(0, 0, "cell ")};
    table.cells[0].paragraphs[0].runs.push_back(to_page("to two", 1));
    Para second = para(std::nullopt, {text_run("second")});
    second.start = ParaStart::NextPage;
    Document document = story_document(
        {table, para(std::nullopt, {to_page("to one", 0), to_page(" to three", 2), to_page(" to four", 3)}),
         second});
    // Pictures in the text lead where they link, or where their run does.
    Item linked_picture = png_frame(document, "", {0, 0, 10, 10});
    linked_picture.link = Link{PageLink{0}};
    layout::model::Run in_linked_run = to_page("", 2);
    in_linked_run.special = AnchoredObject{png_frame(document, "", {0, 0, 10, 10})};
    Para& with_pictures = std::get<Para>(document.stories.make_mut(0).make_mut().blocks.make_mut(2));
    with_pictures.runs.push_back(special_run(AnchoredObject{linked_picture}));
    with_pictures.runs.push_back(in_linked_run);
    // The story starts with the table and runs on into page 2; page 3 shows a picture that links to page
    // 2, page 4 only a picture no reader shows.
    idml::testing::thread_onto_new_page(document);
    Page third;
    third.items.make_mut().push_back(png_frame(document, "", {0, 0, 100, 100}));
    third.items.make_mut().back().link = Link{PageLink{1}};
    document.pages.push_back(std::move(third));
    Page fourth;
    fourth.items.make_mut().push_back(png_frame(document, "", {0, 0, 100, 100}));
    document.assets.back().data = std::vector<std::uint8_t>{'I', 'I', 42, 0};
    document.pages.push_back(std::move(fourth));
    const std::string body = build_epub_content(document).body;
    const char* const marked[] = {
        "<span id=\"page-1\"></span><table>",
        "<td colspan=\"1\" rowspan=\"1\">cell <a href=\"#page-2\">to two</a></td>",
        "<p class=\"p-basic\"><a href=\"#page-1\">to one</a><a href=\"#page-3\"> to three</a> to four</p>",
        "<p class=\"p-basic\"><span id=\"page-2\"></span>second<a href=\"#page-1\"><img "
        "src=\"images/picture-001.png\" alt=\"\"/></a><a href=\"#page-3\"><img "
        "src=\"images/picture-002.png\" "
        "alt=\"\"/></a></p>",
        "<figure id=\"page-3\"><a href=\"#page-2\"><img src=\"images/picture-003.png\"",
    };
    for (const char* text : marked) EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
}

TEST(EpubContent, LanguagesDirectionsAndAnchorsAreMarked) {
    const std::string body = build_epub_content(idml::testing::whole_document()).body;
    const char* const marked[] = {
        "<span lang=\"de\" xml:lang=\"de\">deutsch</span>",
        " dir=\"rtl\">\u05E2\u05D1\u05E8\u05D9\u05EA</p>",
        "<p class=\"p-body\"><span id=\"anchor-7374617274\"></span>Read ",
        "<a href=\"#anchor-7374617274\">&quot;Read the site",
    };
    for (const char* text : marked) EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
}

// Numbers followed by a point, as most lists are numbered.
const Numbered kPointed{NumberStyle::Arabic, std::nullopt, "."};

Para list_para(std::string text, ListKind kind, std::uint8_t level) {
    Para p = para("list", {text_run(std::move(text))});
    p.list = std::optional<List>(List{std::move(kind), level, 14.0});
    return p;
}

std::string book_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-epub-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// List paragraphs are lists nested by level, each item's marker drawn by the reader from its list: a
// numbered list names its style and its first number, a bullet list its bullet.
TEST(EpubContent, ListsNestByLevelWithTheirMarkersOutOfTheText) {
    const Numbered from_three{NumberStyle::Arabic, 3, "."};
    const Numbered roman{NumberStyle::RomanLower, std::nullopt, ")"};
    Document document = story_document({
        para(std::nullopt, {text_run("Intro")}),
        list_para("Fruit", Bullet{U'\u2022'}, 0),
        list_para("Apple", from_three, 1),
        list_para("Pear", kPointed, 1),
        list_para("Green", Bullet{U'\u25E6'}, 2),
        list_para("Veg", Bullet{U'\u2022'}, 0),
        list_para("Leek", roman, 1),
        para(std::nullopt, {text_run("Between")}),
        list_para("Deep", Bullet{U'\u2013'}, 2),
    });
    const EpubContent content = build_epub_content(document);
    // A bullet item leaves the numbers below it alone, as on the printed page: Leek counts on from Pear.
    // A list that starts deeper than the first level steps down through items without a marker.
    EXPECT_NE(content.body.find("<p class=\"p-basic\">Intro</p>\n"
                                "<ul class=\"bullet-2022\">\n"
                                "<li class=\"p-list\">Fruit\n"
                                "<ol start=\"3\">\n"
                                "<li class=\"p-list\">Apple</li>\n"
                                "<li class=\"p-list\">Pear\n"
                                "<ul class=\"bullet-25e6\">\n"
                                "<li class=\"p-list\">Green</li>\n"
                                "</ul>\n"
                                "</li>\n"
                                "</ol>\n"
                                "</li>\n"
                                "<li class=\"p-list\">Veg\n"
                                "<ol type=\"i\" class=\"n-lower-roman-29\" start=\"5\">\n"
                                "<li class=\"p-list\">Leek</li>\n"
                                "</ol>\n"
                                "</li>\n"
                                "</ul>\n"
                                "<p class=\"p-basic\">Between</p>\n"
                                "<ul class=\"list-gap\">\n"
                                "<li>\n"
                                "<ul class=\"list-gap\">\n"
                                "<li>\n"
                                "<ul class=\"bullet-2013\">\n"
                                "<li class=\"p-list\">Deep</li>\n"
                                "</ul>\n"
                                "</li>\n"
                                "</ul>\n"
                                "</li>\n"
                                "</ul>\n"
                                "</section>\n"),
              std::string::npos)
        << content.body;
    for (const char* rule :
         {".bullet-2022 { list-style-type: disc; }", ".bullet-25e6 { list-style-type: circle; }",
          ".bullet-2013 { list-style-type: \"\u2013 \"; }", ".list-gap { list-style-type: none; }"})
        EXPECT_NE(content.style_sheet.find(rule), std::string::npos) << rule << "\n" << content.style_sheet;

    if (!testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    const std::string folder = book_folder();
    ASSERT_FALSE(folder.empty());
    auto bytes = write_epub(document, {"Lists", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(testing::epubcheck_errors(folder, "lists", *bytes), "");
    std::filesystem::remove_all(folder);
}

// A list item keeps its paragraph's direction, as a paragraph does.
TEST(EpubContent, AListItemIsMarkedWithItsDirection) {
    Para hebrew = list_para("\u05E9\u05DC\u05D5\u05DD", Bullet{U'\u2022'}, 0);
    hebrew.props->direction = Direction::RightToLeft;
    Para english = list_para("Hello", Bullet{U'\u2022'}, 0);
    english.props->direction = Direction::LeftToRight;
    const std::string body = build_epub_content(story_document({hebrew, english})).body;
    EXPECT_NE(body.find("<li class=\"p-list\" dir=\"rtl\">\u05E9"), std::string::npos) << body;
    EXPECT_NE(body.find("<li class=\"p-list\" dir=\"ltr\">Hello"), std::string::npos) << body;
}

// A number's suffix other than the point every reader writes is its list's counter style, so that "a)"
// and "1" without a point read as they print.
TEST(EpubContent, ANumbersSuffixIsItsListsCounterStyle) {
    struct Case {
        Numbered numbered;
        std::string type;     // the list's type attribute
        std::string counter;  // its counter style, none for the point
        std::string system;   // the style it extends
        std::string suffix;   // as the counter style's string writes it
    };
    using enum NumberStyle;
    const Case cases[] = {
        {kPointed, "", "", "", ""},
        {{Arabic, std::nullopt, ")"}, "", "n-decimal-29", "decimal", ") "},
        {{LettersLower, std::nullopt, ")"}, " type=\"a\"", "n-lower-alpha-29", "lower-alpha", ") "},
        {{Arabic, std::nullopt, ""}, "", "n-decimal-none", "decimal", " "},
        {{RomanUpper, {}, "\"\u3002"}, " type=\"I\"", "n-upper-roman-22e38082", "upper-roman", "\\\"\u3002 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        const EpubContent content = build_epub_content(story_document({list_para("item", c.numbered, 0)}));
        const std::string list =
            c.counter.empty() ? "<ol>" : "<ol" + c.type + " class=\"" + c.counter + "\">";
        EXPECT_NE(content.body.find(list + "\n<li class=\"p-list\">item</li>"), std::string::npos)
            << content.body;
        const std::string rule = fmt::format("@counter-style {} {{ system: extends {}; suffix: \"{}\"; }}\n",
                                             c.counter, c.system, c.suffix);
        EXPECT_EQ(content.style_sheet.find(c.counter.empty() ? "@counter-style" : rule) != std::string::npos,
                  !c.counter.empty())
            << content.style_sheet;
    }
}

// A cell of several paragraphs or a list keeps them as printed, counting its items apart from the story's.
TEST(EpubContent, ACellKeepsItsParagraphsAndItsList) {
    Table table;
    table.columns = {50};
    table.rows = {10};
    Cell cell;
    cell.paragraphs = {list_para("one", kPointed, 0), list_para("two", kPointed, 0),
                       para(std::nullopt, {text_run("after")}), para(std::nullopt, {text_run("right")})};
    cell.paragraphs.back().props->align = Align::right();
    // A cell of one centred paragraph is centred and keeps its fill; its left neighbour reads from the left.
    Cell centred;
    centred.row = 1;
    centred.paragraphs = {para(std::nullopt, {text_run("mid")})};
    centred.paragraphs[0].props->align = Align::center();
    centred.props.fill = Solid{Color{Process{Rgb{1, 0, 0}}}, 1.0f};
    Cell left = centred;
    left.paragraphs[0].props->align = Align::left();
    left.props.fill.reset();
    table.rows = {10, 10};
    table.columns = {50, 50};
    table.cells = {cell, left, centred};
    table.cells[2].column = 1;
    const Document document =
        story_document({list_para("x", kPointed, 0), table, list_para("y", kPointed, 0)});
    const std::string body = build_epub_content(document).body;
    EXPECT_NE(body.find("<td colspan=\"1\" rowspan=\"1\"><ol>\n<li>one</li>\n<li>two</li>\n</ol>\n"
                        "<p>after</p><p style=\"text-align: right;\">right</p></td>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<tr><td colspan=\"1\" rowspan=\"1\">mid</td><td colspan=\"1\" rowspan=\"1\" "
                        "style=\"text-align: center; background-color: #ff0000;\">mid</td></tr>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("</table>\n<ol start=\"2\">\n<li class=\"p-list\">y"), std::string::npos) << body;
}

// The formats a reader shows by the style sheet: letter spacing, a raised baseline, ligatures, OpenType
// features, kerning and words kept together in a run, in a paragraph's rule too; a drop cap's letters,
// with the spaces after them, in a span that many lines high; and a cell's stroke, inset and alignment.
TEST(EpubContent, FormatsAReaderShowsByTheStyleSheet) {
    const auto run = [](std::string text, auto set) {
        layout::model::Run made = text_run(std::move(text));
        set(*made.props);
        return made;
    };
    Para dropped = para(
        "body", {text_run("A "), run("big", [](CharProps& p) { p.tracking = -20.0f; }), text_run(" start")});
    dropped.props->drop_cap.emplace(DropCap{3, 1});
    Para tracked = para("caption", {text_run("Wide")});
    Table table;
    table.columns = {50};
    table.rows = {10};
    Cell cell;
    cell.paragraphs = {para(std::nullopt, {text_run("cell")})};
    cell.props.stroke = Solid{Color{Process{Rgb{0, 0, 1}}}, 1.0f};
    cell.props.stroke_width = 2.0;
    cell.props.inset = 6.0;
    cell.props.vertical = VerticalAlign::Bottom;
    table.cells = {cell};
    Document document =
        story_document({para("body", {run("tracked", [](CharProps& p) { p.tracking = 50.0f; }),
                                      run("raised", [](CharProps& p) { p.baseline_shift = 3.0f; }),
                                      run("ffi", [](CharProps& p) { p.ligatures = false; }),
                                      run("old",
                                          [](CharProps& p) {
                                              p.features = std::vector<Feature>{{make_tag("onum"), 1}};
                                          }),
                                      run("tight", [](CharProps& p) { p.kerning = Kerning::None; }),
                                      run("kept", [](CharProps& p) { p.no_break = true; })}),
                        dropped, tracked, table});
    for (std::size_t s = 0; s < document.styles.sheet.paragraph_styles.size(); ++s)
        if (document.styles.sheet.paragraph_styles[s].id == "caption")
            document.styles.sheet.paragraph_styles.make_mut(s).props.character.tracking = 100.0f;
    const EpubContent content = build_epub_content(document);
    const struct {
        std::string_view name;
        const std::string& text;
        std::string_view expected;
    } cases[] = {
        {"each run in a class of its format", content.body,
         "<p class=\"p-body\"><span class=\"t-50\">tracked</span><span class=\"v-30\">raised</span><span "
         "class=\"lig-none\">ffi</span><span class=\"ot-onum-1\">old</span><span "
         "class=\"kern-none\">tight</span><span class=\"nowrap\">kept</span></p>"},
        {"letter spacing", content.style_sheet, ".t-50 { letter-spacing: 0.050em; }"},
        {"a raised baseline", content.style_sheet, ".v-30 { vertical-align: 0.30em; }"},
        {"no ligatures", content.style_sheet, ".lig-none { font-variant-ligatures: none; }"},
        {"an OpenType feature", content.style_sheet, ".ot-onum-1 { font-feature-settings: \"onum\" 1; }"},
        {"no kerning", content.style_sheet, ".kern-none { font-kerning: none; }"},
        {"words kept together", content.style_sheet, ".nowrap { white-space: nowrap; }"},
        {"a drop cap's letter and the space after it", content.body,
         "<p class=\"p-body\"><span class=\"drop-3\">A </span><span class=\"t-m20\">big</span> start</p>"},
        {"three lines high", content.style_sheet,
         ".drop-3 { float: left; font-size: 4.20em; line-height: 1; margin: 0 0.1em 0 0; }"},
        {"a paragraph style's tracking in its rule", content.style_sheet,
         "hyphens: auto; letter-spacing: 0.100em; }"},
        {"a cell's stroke, inset and alignment", content.body,
         "<td colspan=\"1\" rowspan=\"1\" style=\"border: 2.00pt solid #0000ff; padding: 6.00pt; "
         "vertical-align: "
         "bottom;\">cell</td>"},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.text.find(c.expected), std::string::npos) << c.name << "\n" << c.text;
}

// What a book keeps of the formats: a run's colour from its character style or its own, and its size; a
// paragraph formatted otherwise than the first of its style (the samples' subtitle) in a class of its
// own; two styles whose names differ only in case apart; and no file name as a picture's text.
TEST(EpubContent, ColoursParagraphFormatsAndPictureTexts) {
    Document document = default_styles(layout::model::Setup{});
    Swatch teal;
    teal.id = next_swatch_id(document.swatches);
    teal.name = "Teal";
    teal.color = Color{Process{Rgb{0.2f, 0.4f, 0.6f}}};
    document.swatches.swatches.push_back(teal);
    const auto paint = static_cast<std::uint32_t>(teal.id + 1);
    CharacterStyle marked{"marked", "Marked", std::nullopt, std::nullopt, {}};
    marked.props.paint = paint;
    document.styles.sheet.character_styles.push_back(marked);
    ParagraphStyle style;
    style.id = "lead";
    style.props.character.paint = paint;
    document.styles.sheet.paragraph_styles.push_back(style);
    style = {};
    style.id = "Question";
    style.props.character.font = FontRequest{"Helvetica", 700, false, 100};
    document.styles.sheet.paragraph_styles.push_back(style);
    style.id = "question";
    style.props.character.font = FontRequest{"Helvetica", 400, true, 100};
    document.styles.sheet.paragraph_styles.push_back(style);

    layout::model::Run styled = text_run("styled");
    styled.style = "marked";
    layout::model::Run own = text_run("own");
    own.props->paint = paint;
    layout::model::Run code = text_run("code");
    code.props->font = FontRequest{"Courier New", 400, false, 100};
    layout::model::Run face = text_run("face");
    face.props->font = FontRequest{"Gill Sans", 400, false, 100};
    // A paragraph with rules above and below and a shading, and one in a border.
    Para ruled = para("body", {text_run("Ruled")});
    ruled.decor->rule_above = ParaRule{true, Color{Process{Rgb{1, 0, 0}}}, 2.0, 3.0};
    ruled.decor->rule_below = ParaRule{true, Color{Process{Rgb{0, 0, 1}}}, 0.5, 0.0};
    ruled.decor->shading.emplace(ColorRef{Color{Process{Rgb{1, 1, 0}}}});
    Para boxed = para("body", {text_run("Boxed")});
    boxed.decor->border = ParaRule{true, Color{Process{Rgb{0, 0, 0}}}, 1.0, 4.0};
    boxed.props->indent_left = 20.0f;
    boxed.props->indent_right = 20.0f;  // a quotation set in from both sides
    Para subtitle = para("body", {text_run("Subtitle")});
    subtitle.props->align = Align::center();
    subtitle.runs[0].props->size = 20;  // twice the body's
    Document book =
        story_document({para("body", {text_run("Body")}), subtitle,
                        para("body", {styled, text_run(" and "), own}), para("lead", {text_run("Lead")}),
                        para("Question", {text_run("Q")}), para("question", {text_run("q")}),
                        para("body", {code, face}), para("body", {text_run("  if x:\u2028    go  on")}),
                        para("body", {text_run("\tName\tPrice")}), ruled, boxed});
    book.swatches = document.swatches;
    book.styles = document.styles;
    const Item frame = png_frame(book, "IMG_2041.png", {0, 200, 100, 300});
    book.pages.make_mut(0).items.make_mut().push_back(frame);
    Item linked = frame;
    linked.id = take_id(book);
    linked.bounds = {0, 320, 100, 420};
    linked.link = Link{UrlLink{"https://example.org/shop?a=1&b=2"}};
    book.pages.make_mut(0).items.make_mut().push_back(linked);

    const EpubContent content = build_epub_content(book);
    struct Case {
        const char* name;
        const std::string& text;
        const char* expected;
    };
    const Case cases[] = {
        {"the first body paragraph keeps the style's class", content.body, "<p class=\"p-body\">Body</p>"},
        {"the subtitle has a class of its own, its words their size", content.body,
         "<p class=\"p-body-2\"><span class=\"s-200\">Subtitle</span></p>"},
        {"the size class", content.style_sheet, ".s-200 { font-size: 2.00em; }"},
        {"the subtitle's rule is centred", content.style_sheet,
         ".p-body-2 { font-family: \"Arial\", serif; font-size: 1.00em; margin: 0.00em 0 0.60em 0; "
         "text-align: center; hyphens: auto; }"},
        {"a body paragraph like the first shares its class, its runs keep their colours", content.body,
         "<p class=\"p-body\"><span class=\"c-336699\">styled</span> and <span "
         "class=\"c-336699\">own</span></p>"},
        {"the colour class", content.style_sheet, ".c-336699 { color: #336699; }"},
        {"runs in other families keep them", content.body,
         "<p class=\"p-body\"><span class=\"f-courier-new\">code</span><span "
         "class=\"f-gill-sans\">face</span></p>"},
        {"spaces a reader would fold or drop are kept", content.body,
         "<p class=\"p-body\">\u00a0\u00a0if x:<br/>\u00a0\u00a0\u00a0\u00a0go \u00a0on</p>"},
        {"tabs are kept where a reader shows them", content.body,
         "<p class=\"p-body\"><span class=\"tab\">\t</span>Name<span class=\"tab\">\t</span>Price</p>"},
        {"the tab class", content.style_sheet, ".tab { white-space: pre; }"},
        {"rules and shading", content.style_sheet,
         "hyphens: auto; border-top: 2.00pt solid #ff0000; padding-top: 3.00pt; border-bottom: 0.50pt solid "
         "#0000ff; padding-bottom: 0.00pt; background-color: #ffff00; }"},
        {"a border, and indents on both sides", content.style_sheet,
         "margin-left: 2.00em; margin-right: 2.00em; hyphens: auto; border: 1.00pt solid #000000; padding: "
         "4.00pt; }"},
        {"a code font falls back to monospace", content.style_sheet,
         ".f-courier-new { font-family: \"Courier New\", monospace; }"},
        {"another to serif, as paragraphs do", content.style_sheet,
         ".f-gill-sans { font-family: \"Gill Sans\", serif; }"},
        {"a paragraph style's colour is its rule's", content.body, "<p class=\"p-lead\">Lead</p>"},
        {"in the rule", content.style_sheet, "margin: 0.00em 0 0.00em 0; color: #336699;"},
        {"Question", content.body, "<p class=\"p-question\">Q</p>"},
        {"question", content.body, "<p class=\"p-question-2\">q</p>"},
        {"question's rule", content.style_sheet,
         ".p-question-2 { font-family: \"Helvetica\", serif; font-size: 1.00em; margin: 0.00em 0 0.00em 0; "
         "font-style: italic; text-align: left; hyphens: auto; }"},
        {"the picture has no text", content.body,
         "<figure><img src=\"images/picture-001.png\" alt=\"\"/></figure>"},
        {"a linked picture keeps its link", content.body,
         "<figure><a href=\"https://example.org/shop?a=1&amp;b=2\"><img src=\"images/picture-"},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.text.find(c.expected), std::string::npos) << c.name << "\n" << c.text;
    EXPECT_EQ(content.body.find("IMG_2041"), std::string::npos);
}

// The book leaves out what the exported pages leave out: a picture, a text frame's story and a picture
// anchored in the text on a hidden layer or one that does not print. A layer the document lacks keeps them.
TEST(EpubContent, ItemsOnALayerThePagesLeaveOutAreNotInTheBook) {
    struct Case {
        const char* name;
        bool visible;
        bool printable;
        bool known;
        bool kept;
    };
    const Case cases[] = {
        {"shown", true, true, true, true},
        {"hidden", false, true, true, false},
        {"not printing", true, false, true, false},
        {"unknown layer", false, false, false, true},
    };
    for (const Case& c : cases) {
        Document document = story_document({});
        Layer layer;
        layer.id = take_id(document);
        layer.visible = c.visible;
        layer.printable = c.printable;
        if (c.known) document.layers.push_back(layer);
        Item anchored = png_frame(document, "anchored", {0, 0, 20, 10});
        anchored.layer = layer.id;
        find_story_mut(document, document.stories.front()->id)
            ->blocks.push_back(para(std::nullopt, {text_run("main"), special_run(AnchoredObject{anchored})}));
        Item picture = png_frame(document, "placed", {0, 200, 100, 300});
        picture.layer = layer.id;
        document.pages.make_mut(0).items.make_mut().push_back(picture);
        Story story;
        story.id = take_id(document);
        story.blocks = {para(std::nullopt, {text_run("on the layer")})};
        place_story(document, std::move(story), {0, 400, 100, 500});
        document.pages.make_mut(0).items.make_mut().back().layer = layer.id;

        const EpubContent content = build_epub_content(document);
        EXPECT_NE(content.body.find("main"), std::string::npos) << c.name;
        EXPECT_EQ(content.pictures.size(), c.kept ? 2u : 0u) << c.name << "\n" << content.body;
        EXPECT_EQ(content.body.find("on the layer") != std::string::npos, c.kept) << c.name << "\n"
                                                                                  << content.body;
    }
}

// Struck, raised and lowered words and capitals keep their look, and a picture anchored in the text is an
// image in its line, numbered with the page's pictures; a hidden one is left out.
TEST(EpubContent, InlineFormatsAndAnchoredPictures) {
    const auto formatted = [](std::string text, auto set) {
        layout::model::Run run = text_run(std::move(text));
        set(*run.props);
        return run;
    };
    Document book = story_document({});
    PictureAsset picture;
    picture.id = take_id(book);
    // One grey pixel, whole, as the checker reads the pictures.
    picture.data = std::vector<std::uint8_t>{
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
        0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81,
        0x77, 0xcd, 0x72, 0xb6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    book.assets.push_back(picture);
    const auto image_item = [&](bool hidden) {
        Item item;
        item.id = take_id(book);
        item.bounds = {0, 0, 20, 10};
        item.hidden = hidden;
        ImageFrame image;
        image.asset = picture.id;
        item.kind = image;
        return item;
    };
    Item linked_item = image_item(false);
    linked_item.link = Link{UrlLink{"https://example.org/a"}};
    Group group;
    group.items = {image_item(true), image_item(false)};
    Item grouped = image_item(false);
    grouped.kind = group;
    ParagraphStyle shouting;
    shouting.id = "shout";
    shouting.props.character.caps = Caps::AllCaps;
    book.styles.sheet.paragraph_styles.push_back(shouting);
    find_story_mut(book, book.stories.front()->id)
        ->blocks.push_back(
            para("shout", {text_run("loud "), formatted("quiet", [](CharProps& p) { p.caps = Caps::Normal; }),
                           formatted(" names", [](CharProps& p) { p.caps = Caps::SmallCaps; })}));
    find_story_mut(book, book.stories.front()->id)
        ->blocks.push_back(para(
            "body", {formatted("gone", [](CharProps& p) { p.strikethrough = true; }), text_run(" x"),
                     formatted("2", [](CharProps& p) { p.position = Position::Superscript; }), text_run(" H"),
                     formatted("2", [](CharProps& p) { p.position = Position::Subscript; }), text_run("O "),
                     special_run(AnchoredObject{image_item(false)}), special_run(AnchoredObject{grouped}),
                     special_run(AnchoredObject{linked_item})}));
    Item frame = image_item(false);
    frame.bounds = {0, 200, 100, 300};
    book.pages.make_mut(0).items.make_mut().push_back(frame);

    const EpubContent content = build_epub_content(book);
    EXPECT_NE(content.body.find("<p class=\"p-body\"><s>gone</s> x<sup>2</sup> H<sub>2</sub>O "
                                "<img src=\"images/picture-001.png\" alt=\"\"/>"
                                "<img src=\"images/picture-002.png\" alt=\"\"/>"
                                "<a href=\"https://example.org/a\"><img src=\"images/picture-003.png\" "
                                "alt=\"\"/></a></p>\n"),
              std::string::npos)
        << content.body;
    EXPECT_NE(content.body.find("<figure><img src=\"images/picture-004.png\" alt=\"\"/></figure>"),
              std::string::npos)
        << content.body;
    // Capitals as printed: a paragraph style's, and a run's own.
    EXPECT_NE(content.body.find("<p class=\"p-shout\">loud <span class=\"k-normal\">quiet</span><span "
                                "class=\"k-small\"> names</span></p>"),
              std::string::npos)
        << content.body;
    for (const char* rule : {"margin: 0.00em 0 0.00em 0; text-transform: uppercase; text-align: left;",
                             ".k-normal { text-transform: none; font-variant: normal; }",
                             ".k-small { font-variant: small-caps; }"})
        EXPECT_NE(content.style_sheet.find(rule), std::string::npos) << rule << "\n" << content.style_sheet;
    ASSERT_EQ(content.pictures.size(), 4u);
    EXPECT_EQ(content.pictures[3].file, "images/picture-004.png");

    if (!testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    const std::string folder = book_folder();
    ASSERT_FALSE(folder.empty());
    auto bytes = write_epub(book, {"Pictures", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(testing::epubcheck_errors(folder, "pictures", *bytes), "");
    std::filesystem::remove_all(folder);
}

TEST(EpubWriter, MetadataLanguageAndIdentifier) {
    struct Case {
        const char* given;
        const char* tag;
    };
    for (const Case& c : {Case{"en_US", "en-US"}, Case{" de ", "de"}, Case{"", "en"}, Case{"fr-ca", "fr-CA"},
                          Case{"de_DE.UTF-8", "de-DE"}, Case{"??", "en"}, Case{"x_", "en"}}) {
        EXPECT_EQ(epub_language_tag(c.given), c.tag) << c.given;
    }
    Document document = story_document({para(std::nullopt, {text_run("x")})});
    document.info.author = "";
    auto bytes = write_epub(document, {"Fallback", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(bytes);
    const std::string opf = entry_text(*bytes, "OEBPS/content.opf");
    EXPECT_EQ(opf.find("dc:creator"), std::string::npos);
    EXPECT_NE(opf.find("<dc:title>Fallback</dc:title>"), std::string::npos);
    const std::string id = epub_book_identifier(document);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id[19], 'a');
    EXPECT_EQ(id, epub_book_identifier(document));
    document.info.author = "A & B";
    EXPECT_NE(id, epub_book_identifier(document));
    bytes = write_epub(document, {"Fallback", "2026-01-01T00:00:00Z"});
    EXPECT_NE(entry_text(*bytes, "OEBPS/content.opf").find("<dc:creator>A &amp; B</dc:creator>"),
              std::string::npos);
    EXPECT_EQ(entry_text(*bytes, "mimetype"), "application/epub+zip");
}

// Books of the templates and of a document with every block kind pass epubcheck without errors.
// Every sample, a story with a footnote in a heading, a list and a table, and a document of every list,
// link, format and kind of character, one check each: a
// Java start per book, so they run side by side.
Document book_to_check(std::size_t index) {
    if (index < layout::samples::kSampleCount) return layout::samples::build_sample_document(index).layout;
    if (index > layout::samples::kSampleCount) return idml::testing::whole_document();
    Table table;
    table.columns = {50};
    table.rows = {10};
    Cell cell;
    cell.paragraphs = {para(std::nullopt, {text_run("cell")}), list_para("item", Bullet{U'\u2022'}, 0)};
    table.cells = {cell};
    layout::model::Run footnote;
    footnote.special = Footnote{"n"};
    return story_document(
        {para("h1", {text_run("Head"), footnote, special_run(Anchor{"a"})}), para("h2", {}),
         para("list", {text_run("i"), footnote}), table,
         para("body", {text_run("a\nb"), footnote, special_run(CrossRef{Anchor{"a"}, "{text}", "?"})})});
}

class EpubBook : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EpubBook, PassesEpubcheck) {
    if (!testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    const Document document = book_to_check(GetParam());
    // A folder of this run's own: test runs of other build folders may run at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-epub-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    EXPECT_TRUE(check_epub_export(document, page_targets(document), epub_today_job()).has_value());
    auto bytes = write_epub(document, {"Book", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(testing::epubcheck_errors(folder, "book", *bytes), "");
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(SamplesAndAFootnoteStory, EpubBook,
                         ::testing::Range<std::size_t>(0, layout::samples::kSampleCount + 2));

// A footnote of a story from another program's package reaches the book with its words, and the book
// passes epubcheck.
TEST(EpubWriter, AFootnoteOfAnIdmlStoryIsANoteOfTheBook) {
    const std::string spread =
        "<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\"/><TextFrame Self=\"f\" ParentStory=\"u1\" "
        "PreviousTextFrame=\"n\"><Properties><PathGeometry><GeometryPathType PathOpen=\"false\">"
        "<PathPointArray><PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"300 300\"/></PathPointArray>"
        "</GeometryPathType></PathGeometry></Properties></TextFrame>";
    const std::string story =
        "<ParagraphStyleRange><CharacterStyleRange><Content>The claim</Content><Footnote>"
        "<ParagraphStyleRange><CharacterStyleRange><Content><?ACE 4?> Shown by the survey of 1902."
        "</Content></CharacterStyleRange></ParagraphStyleRange></Footnote><Content> stands.</Content>"
        "</CharacterStyleRange></ParagraphStyleRange>";
    auto document = idml::read_idml(idml::testing::one_spread_package(spread, story));
    ASSERT_TRUE(document);
    auto bytes = write_epub(*document, {"Book", "2026-01-01T00:00:00Z"});
    ASSERT_TRUE(bytes);
    const std::string xhtml = entry_text(*bytes, "OEBPS/content.xhtml");
    EXPECT_NE(xhtml.find("The claim<sup><a epub:type=\"noteref\" href=\"#note-1\""), std::string::npos)
        << xhtml;
    EXPECT_NE(xhtml.find("<aside epub:type=\"footnote\" id=\"note-1\"><p><a href=\"#noteref-1\">1</a> Shown "
                         "by the survey of 1902.</p></aside>"),
              std::string::npos)
        << xhtml;
    if (!testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-epub-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    EXPECT_EQ(testing::epubcheck_errors(pattern, "footnote", *bytes), "");
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace layout::epub
