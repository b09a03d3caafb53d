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
#include "layout/model/default_document.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::epub {
namespace {

using namespace layout::model;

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

layout::model::Run text_run(std::string text) {
    layout::model::Run run;
    run.text = std::move(text);
    return run;
}

// A document of one page with one text frame whose story holds the given blocks.
Document story_document(BlockList blocks) {
    Document document = default_styles(layout::model::Setup{});
    Story story;
    story.id = take_id(document);
    story.blocks = std::move(blocks);
    Item frame;
    frame.id = take_id(document);
    frame.bounds = {0, 0, 100, 100};
    TextFrame text;
    text.story = story.id;
    frame.kind = text;
    story.frames = {frame.id};
    document.stories.emplace_back(std::move(story));
    Page page;
    page.items = ItemList(std::vector<Item>{frame});
    document.pages = {page};
    return document;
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
    EXPECT_EQ(epub_runs_html(document, {styled, page_link, relative}, TextFormat{}),
              "<a href=\"https://example.org/?a&amp;b\"><u><i><b>t</b></i></u></a>pr");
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
    EXPECT_NE(content.body.find(
                  "<tr><th rowspan=\"1\">a b</th></tr>\n<tr><td colspan=\"1\" rowspan=\"1\"></td></tr>"),
              std::string::npos)
        << content.body;
    EXPECT_NE(content.style_sheet.find(".p-basic {"), std::string::npos);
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
TEST(EpubWriter, BooksPassEpubcheck) {
    if (!testing::epubcheck_installed()) GTEST_SKIP() << "epubcheck is not installed";
    std::vector<Document> documents;
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        documents.push_back(layout::samples::build_sample_document(i).layout);
    }
    Table table;
    table.columns = {50};
    table.rows = {10};
    Cell cell;
    cell.paragraphs = {para(std::nullopt, {text_run("cell")})};
    table.cells = {cell};
    layout::model::Run footnote;
    footnote.special = Footnote{"n"};
    documents.push_back(
        story_document({para("h1", {text_run("Head")}), para("h2", {}), para("list", {text_run("i")}), table,
                        para("body", {text_run("a\nb"), footnote})}));
    // A folder of this run's own: test runs of other build folders may run at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-epub-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(check_epub_export(documents[i]).has_value());
        auto bytes = write_epub(documents[i], {"Book", "2026-01-01T00:00:00Z"});
        ASSERT_TRUE(bytes);
        EXPECT_EQ(testing::epubcheck_errors(folder, "book" + std::to_string(i), *bytes), "");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace layout::epub
