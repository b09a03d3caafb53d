#include "shell/epub_comparison.hpp"

#include <gtest/gtest.h>

#include "layout/epub/epub_writer.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/default_document.hpp"

namespace shell {
namespace {

using namespace layout::model;
using layout::idml::testing::parts_of;
using layout::idml::testing::place_story;
using layout::idml::testing::text_cell;
using layout::idml::testing::text_run;
using layout::idml::testing::zip_of;

// The name and date the books' text variables show, and the check expects.
const layout::compose::CompositionJob kJob{"Book.qrld", {2026, 1, 1}};

Para para(std::optional<std::string> style, std::vector<Run> runs) {
    Para p;
    p.style = std::move(style);
    p.runs = std::move(runs);
    return p;
}

Para list_para(std::string text, ListKind kind, std::uint8_t level) {
    Para p = para("body", {text_run(std::move(text))});
    p.list = std::optional<List>(List{std::move(kind), level, 14.0});
    return p;
}

template <typename Set>
Run formatted(std::string text, Set set) {
    Run run = text_run(std::move(text));
    set(*run.props);
    return run;
}

// A header row over a cell two columns wide, and a cell two rows deep beside four.
Table price_table() {
    Table table;
    table.columns = {50, 50, 50};
    table.rows = {10, 10, 10};
    table.header_rows = 1;
    table.cells = {text_cell(0, 0, "Name"),      text_cell(0, 1, "Prices", 1, 2),
                   text_cell(1, 0, "Tea", 2, 1), text_cell(1, 1, "1"),
                   text_cell(1, 2, "2"),         text_cell(2, 1, "3"),
                   text_cell(2, 2, "4")};
    return table;
}

// A document whose one story is the table.
Document table_document(Table table) {
    Document document = default_styles(layout::model::Setup{});
    Story story;
    story.id = take_id(document);
    story.blocks = BlockList(std::vector<Block>{std::move(table)});
    place_story(document, std::move(story), {0, 0, 100, 100});
    return document;
}

// Two stories and a picture, holding what a book carries: a heading, a numbered list with a bulleted
// item inside it, formatted words, a link, a footnote and a table with spans.
Document rich_document() {
    Document document = default_styles(Setup{});
    Run link = text_run("site");
    link.link = Link{UrlLink{"https://example.org/a?b=1&c=2"}};
    Run note;
    note.special = RunSpecial{Footnote{"A note."}};
    Story story;
    story.id = take_id(document);
    story.blocks = BlockList(std::vector<Block>{
        para("h1", {text_run("Chapter One")}),
        list_para("first", Numbered{NumberStyle::Arabic, std::nullopt, "."}, 0),
        list_para("second", Numbered{NumberStyle::Arabic, std::nullopt, "."}, 0),
        list_para("inner", Bullet{}, 1),
        list_para("third", Numbered{NumberStyle::Arabic, std::nullopt, "."}, 0),
        para("body",
             {text_run("Plain "),
              formatted("bold",
                        [](CharProps& p) {
                            p.font = FontRequest{"Liberation Serif", 700};
                        }),
              text_run(" "), formatted("under", [](CharProps& p) { p.underline = true; }), text_run(" "),
              formatted("gone", [](CharProps& p) { p.strikethrough = true; }), text_run(" x"),
              formatted("2", [](CharProps& p) { p.position = Position::Superscript; }), text_run(" at the "),
              link, note}),
        price_table(),
        para("body", {text_run("After the table.")}),
    });
    place_story(document, std::move(story), {0, 0, 100, 100});
    Story second;
    second.id = take_id(document);
    second.blocks = BlockList(std::vector<Block>{para("body", {text_run("Second story")})});
    place_story(document, std::move(second), {0, 400, 100, 500});

    PictureAsset& picture = document.assets.emplace_back();
    picture.id = take_id(document);
    picture.data = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    Item& frame = document.pages.make_mut(0).items.make_mut().emplace_back();
    frame.id = take_id(document);
    frame.bounds = {0, 200, 100, 300};  // between the stories
    frame.kind = ImageFrame{};
    std::get<ImageFrame>(frame.kind).asset = picture.id;
    return document;
}

// The book with one text of its content replaced.
std::vector<std::byte> with_content_changed(std::vector<std::byte> book, std::string_view from,
                                            std::string_view to) {
    auto parts = parts_of(book);
    for (auto& [name, text] : parts) {
        if (name != "OEBPS/content.xhtml") continue;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << "\n" << text;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return zip_of(parts);
}

// What the check says of the document's book with `edit` made in it, where the book as written passes.
std::string what_the_check_says(const Document& document,
                                std::pair<std::string_view, std::string_view> edit) {
    const auto book = layout::epub::write_epub(document, {"Book", "2026-01-01T00:00:00Z", kJob});
    if (!book) return book.error();
    const auto kept = compare_book(document, *book, kJob);
    EXPECT_TRUE(kept.has_value()) << kept.error();
    const auto edited = compare_book(document, with_content_changed(*book, edit.first, edit.second), kJob);
    return edited ? "passed" : edited.error();
}

TEST(EpubComparison, ABookReadBackWhole) {
    const Document document = rich_document();
    const auto book = layout::epub::write_epub(document, {"Book", "2026-01-01T00:00:00Z", kJob});
    ASSERT_TRUE(book.has_value()) << book.error();
    const auto same = compare_book(document, *book, kJob);
    EXPECT_TRUE(same.has_value()) << same.error();
}

// Each change a reader would see, made in the written book, is named with its place.
TEST(EpubComparison, NamesTheFirstThingTheBookLost) {
    struct Case {
        std::pair<std::string_view, std::string_view> edit;  // what the content says, and what instead
        std::string_view sentence;
    };
    const Case cases[] = {
        {{"Chapter One", "Chapter Won"},
         "the text of paragraph 1 of story 1 came back as \"Chapter Won\", not \"Chapter One\""},
        {{"<h1 id=\"h1\"", "<p id=\"h1\""},
         "paragraph 1 of story 1 came back as a paragraph, not a heading of level 1"},
        {{"<ol>", "<ul>"},
         "the list of paragraph 2 of story 1 came back as a bullet at level 0, not \"1.\" at level 0"},
        {{"<b>bold</b>", "bold"}, "\"bold\" in paragraph 6 of story 1 came back plain, not bold"},
        {{"<u>under</u>", "<i>under</i>"},
         "\"under\" in paragraph 6 of story 1 came back italic, not underlined"},
        {{"<sup>2</sup>", "2"}, "\"2\" in paragraph 6 of story 1 came back plain, not superscript"},
        {{"https://example.org/a?b=1&amp;c=2", "https://example.org/"},
         "the link of \"site\" in paragraph 6 of story 1 came back as https://example.org/, not "
         "https://example.org/a?b=1&c=2"},
        {{"A note.", ""},
         "the text of note 1 of paragraph 6 of story 1 came back as \"1\", not \"1 A note.\""},
        {{"colspan=\"2\"", "colspan=\"1\""},
         "cell 2 of row 1 of table 1 of story 1 came back spanning 1 column and 1 row, not 2 columns and 1 "
         "row"},
        {{"rowspan=\"2\"", "rowspan=\"1\""},
         "cell 1 of row 2 of table 1 of story 1 came back spanning 1 column and 1 row, not 1 column and 2 "
         "rows"},
        {{"rowspan=\"1\">4</td>", "rowspan=\"1\">5</td>"},
         "the text of paragraph 1 of cell 3 of row 3 of table 1 of story 1 came back as \"5\", not \"4\""},
        {{"Second story", ""}, "paragraph 1 of story 2 is missing from the book"},
        {{"<img src=\"images/picture-001.png\" alt=\"\"/>", ""}, "the book holds 0 pictures, not 1"},
        {{"images/picture-001.png", "images/none.png"}, "picture 1 of the book has no file"},
    };
    const Document document = rich_document();
    const auto book = layout::epub::write_epub(document, {"Book", "2026-01-01T00:00:00Z", kJob});
    ASSERT_TRUE(book.has_value()) << book.error();
    for (const Case& c : cases) {
        const auto result =
            compare_book(document, with_content_changed(*book, c.edit.first, c.edit.second), kJob);
        ASSERT_FALSE(result.has_value()) << c.edit.first;
        EXPECT_EQ(result.error(), c.sentence) << c.edit.first;
    }
}

// The written book keeps every cell in its column: cells stored out of column order, and places a cell
// spans into from above or from the left beside one no cell starts in.
TEST(EpubComparison, TableCellsComeBackInTheirColumns) {
    const std::vector<std::pair<std::size_t, std::vector<Cell>>> tables = {
        {1, {text_cell(0, 1, "B"), text_cell(0, 0, "A")}},
        {2, {text_cell(1, 2, "z"), text_cell(0, 0, "tall", 2), text_cell(0, 1, "wide", 1, 2)}},
    };
    for (const auto& [rows, cells] : tables) {
        Table table;
        table.columns = {50, 50, 50};
        table.rows.assign(rows, 10);
        table.cells = cells;
        const Document document = table_document(table);
        const auto book = layout::epub::write_epub(document, {"Book", "2026-01-01T00:00:00Z", kJob});
        ASSERT_TRUE(book.has_value()) << book.error();
        const auto kept = compare_book(document, *book, kJob);
        EXPECT_TRUE(kept.has_value()) << kept.error();
    }
}

// A linked frame's text leads where the frame does, in a table too; a book that lost that link fails.
TEST(EpubComparison, AFrameLinkIsLookedForInItsText) {
    Document document = table_document(price_table());
    document.pages.make_mut(0).items.make_mut().back().link = Link{UrlLink{"https://example.org/frame"}};
    EXPECT_EQ(
        what_the_check_says(document, {"<a href=\"https://example.org/frame\">Tea</a>", "Tea"}),
        "the link of \"Tea\" in paragraph 1 of cell 1 of row 2 of table 1 of story 1 came back as none, "
        "not https://example.org/frame");
}

// A text variable's words are looked for where it stands; a book that lost them fails.
TEST(EpubComparison, ATextVariablesWordsAreLookedFor) {
    Document document = default_styles(layout::model::Setup{});
    document.variables = {{"Chapter", CustomVariable{"The First"}}};
    layout::model::Run variable;
    variable.special = VariableRef{"Chapter"};
    Story story;
    story.id = take_id(document);
    story.blocks = BlockList(std::vector<Block>{para("body", {text_run("In "), variable, text_run(".")})});
    place_story(document, std::move(story), {0, 0, 100, 100});
    EXPECT_EQ(what_the_check_says(document, {"In The First.", "In ."}),
              "the text of paragraph 1 of story 1 came back as \"In .\", not \"In The First.\"");
}

TEST(EpubComparison, ABookThatCannotBeReadSaysWhy) {
    EXPECT_EQ(compare_book(Document{}, zip_of({{"mimetype", "application/epub+zip"}}), kJob).error(),
              "the book has no META-INF/container.xml");
    const std::string container =
        "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles></container>";
    EXPECT_EQ(compare_book(Document{},
                           zip_of({{"META-INF/container.xml", container},
                                   {"OEBPS/content.opf",
                                    "<package><manifest/><spine><itemref idref=\"c\"/></spine></package>"}}),
                           kJob)
                  .error(),
              "the book's spine names \"c\", which its package lacks");
}

// A place left without a cell keeps the cells after it in their columns: a book that gives it an empty
// cell passes, one that moves the next cell into it does not.
TEST(EpubComparison, ACellAfterAnEmptyPlaceKeepsItsColumn) {
    Table table;
    table.columns = {50, 50};
    table.rows = {10};
    table.cells = {text_cell(0, 1, "right")};
    EXPECT_EQ(what_the_check_says(table_document(table),
                                  {"<td></td><td colspan=\"1\" rowspan=\"1\">right", "<td>right"}),
              "cell 1 of row 1 of table 1 of story 1 came back holding the paragraph \"right\", which the "
              "document's lacks");
}

}  // namespace
}  // namespace shell
