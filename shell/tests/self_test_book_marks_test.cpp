#include "shell/self_test_book_marks.hpp"

#include <gtest/gtest.h>

#include "layout/epub/epub_page_targets.hpp"
#include "layout/epub/epub_writer.hpp"
#include "layout/idml/tests/designed_document.hpp"
#include "layout/idml/tests/whole_document.hpp"

namespace shell {
namespace {

using layout::idml::testing::parts_of;
using layout::idml::testing::zip_of;

// The name and date the books' text variables show, and the check expects.
const layout::compose::CompositionJob kJob{"Book.qrld", {2026, 1, 1}};

// The book of the whole document, each of `edits` made once in its content document or another part.
std::vector<std::byte> edited_book(const layout::model::Document& document,
                                   std::vector<std::pair<std::string_view, std::string_view>> edits,
                                   std::string_view edited = "OEBPS/content.xhtml") {
    auto parts = parts_of(layout::epub::write_epub(document, {"Book", "2026-01-01T00:00:00Z", kJob}).value());
    for (auto& part : parts) {
        if (part.first != edited) continue;
        for (const auto& [from, to] : edits) {
            const std::size_t at = part.second.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) part.second.replace(at, from.size(), to);
        }
    }
    return zip_of(parts);
}

// The book's marks against the document's, whose page links lead where the book's writer finds.
std::expected<void, std::string> compared(const layout::model::Document& document,
                                          const std::vector<std::byte>& book) {
    return compare_book_marks(document, layout::epub::page_targets(document), book, kJob);
}

// The book of a document with text in another language, a right-to-left paragraph, a cross-reference, a
// footnote, a table with header and footer rows, numbers followed by ")", a drop cap and formats only the
// style sheet shows keeps each mark; a book that loses one, or links to an id it lacks, fails naming it.
TEST(BookMarks, NamesTheMarkTheBookLost) {
    constexpr std::string_view kNoteLost =
        "a footnote linked to its note and back is in the book 0 times, not 1, the first in the paragraph "
        "\"\uFFFCRead the site";
    const layout::model::Document document = layout::idml::testing::whole_document();
    const auto whole = compared(document, edited_book(document, {}));
    EXPECT_TRUE(whole.has_value()) << whole.error();
    const struct {
        std::pair<std::string_view, std::string_view> edit;
        std::string_view said;
    } cases[] = {
        {{" lang=\"de\" xml:lang=\"de\"", ""},
         "text in de is in the book 0 times, not 1, the first in the paragraph \"serifbolditalic"},
        {{" dir=\"rtl\"", ""},
         "a paragraph set right to left is in the book 0 times, not 1, the first in the paragraph "
         "\"\u05E2\u05D1\u05E8\u05D9\u05EA\""},
        {{"<a href=\"#anchor-7374617274\">", "<a>"},
         "a link within the book is in the book 2 times, not 3, the first in the paragraph "},
        {{"<a href=\"#page-1\">page one</a>", "page one"},
         "a link within the book is in the book 2 times, not 3"},
        {{"<span id=\"page-1\"></span>", ""}, "a link within the book leads to #page-1, which it lacks"},
        {{"<span id=\"anchor-7374617274\"></span>", ""},
         "a link within the book leads to #anchor-7374617274, which it lacks"},
        {{"<p class=\"p-body\">between", "<p class=\"p-body\" dir=\"ltr\">between"},
         "a paragraph set left to right is in the book 1 times, not 0"},
        {{" epub:type=\"noteref\"", ""}, kNoteLost},
        {{"<aside epub:type=\"footnote\"", "<aside"}, kNoteLost},
        {{"<a href=\"#noteref-1\">1</a>", "1"}, kNoteLost},
        {{"href=\"#note-1\"", "href=\"#note-2\""}, kNoteLost},
        {{" class=\"n-lower-roman-29\"", ""},
         "a number followed by \")\" is in the book 1 times, not 2, the first in the paragraph "
         "\"innermost\""},
        {{"<thead>", ""},
         "a table's header rows as its head is in the book 1 times, not 2, the first in a table of 4 rows"},
        {{"<tfoot>", ""},
         "a table's footer rows as its foot is in the book 0 times, not 1, the first in a table of 4 rows"},
        {{"<span class=\"drop-2\">D</span>", "D"},
         "a drop cap is in the book 0 times, not 1, the first in the paragraph \"Drop\""},
        {{"<span class=\"t-50\">tracked</span>", "tracked"},
         "text of the class t-50 is in the book 0 times, not 1, the first in the paragraph "
         "\"serifbolditalic"},
        {{"<span class=\"nowrap\">kept together</span>", "kept together"},
         "text of the class nowrap is in the book 0 times, not 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.first);
        const auto result = compared(document, edited_book(document, {c.edit}));
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().starts_with(c.said)) << result.error();
    }
}

// A paragraph style's letter spacing and kerning, which only the paragraph's rule shows, are in the book
// where the paragraphs are; a book whose rule or paragraph lost them fails, naming the format.
TEST(BookMarks, AParagraphsRuleKeepsItsFormats) {
    const layout::model::Document document = layout::idml::testing::designed_document();
    const auto whole = compared(document, edited_book(document, {}));
    EXPECT_TRUE(whole.has_value()) << whole.error();
    constexpr std::string_view kSpacingLost =
        "a paragraph whose rule sets letter-spacing: 0.020em; is in the book 0 times, not 1, the first in "
        "the paragraph \"A pull quote in gold.\"";
    const struct {
        std::string_view part;
        std::pair<std::string_view, std::string_view> edit;
        std::string_view said;
    } cases[] = {
        {"OEBPS/style.css", {" letter-spacing: 0.020em;", ""}, kSpacingLost},
        {"OEBPS/style.css",
         {"0.020em; font-kerning: none;", "0.020em;"},
         "a paragraph whose rule sets font-kerning: none; is in the book 0 times, not 1"},
        {"OEBPS/content.xhtml",
         {"<p class=\"p-pull\"", "<p class=\"p-lead\""},
         "a paragraph whose rule sets font-kerning: none; is in the book 0 times, not 1, the first in the "
         "paragraph \"A pull quote in gold.\""},
        {"OEBPS/content.xhtml",
         {"<p class=\"p-lead\"", "<p class=\"p-pull\""},
         "a paragraph whose rule sets font-kerning: none; is in the book 2 times, not 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.first);
        const auto result = compared(document, edited_book(document, {c.edit}, c.part));
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().starts_with(c.said)) << result.error();
    }
}

// Frames and pictures, on a page and in the text, that link to pages lead there in the book; a book that
// lost one of those links fails.
TEST(BookMarks, FramesAndPicturesLinkedToPagesLeadThere) {
    using namespace layout::model;
    Document document = layout::idml::testing::whole_document();
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        document.pages.make_mut(p).items.make_mut().back().link = Link{PageLink{1}};
    PictureAsset& picture = document.assets.emplace_back();
    picture.id = take_id(document);
    picture.data = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    Item frame;
    frame.id = take_id(document);
    frame.bounds = {36, 700, 136, 800};
    frame.kind = ImageFrame{};
    std::get<ImageFrame>(frame.kind).asset = picture.id;
    frame.link = Link{PageLink{0}};
    document.pages.make_mut(2).items.make_mut().push_back(frame);
    Item in_text = frame;
    in_text.id = take_id(document);
    in_text.link = Link{PageLink{1}};
    Block& second = document.stories.make_mut(0).make_mut().blocks.make_mut(1);
    std::get<Para>(second).runs.push_back(layout::idml::testing::special_run(AnchoredObject{in_text}));
    const auto whole = compared(document, edited_book(document, {}));
    EXPECT_TRUE(whole.has_value()) << whole.error();
    const std::pair<std::string_view, std::string_view> lost[] = {
        {"<a href=\"#page-1\"><img", "<img"},
        {"<a href=\"#page-2\">Chapter One</a>", "Chapter One"},
        {"<a href=\"#page-2\"><img", "<img"},
    };
    for (const auto& edit : lost) {
        SCOPED_TRACE(edit.first);
        const auto result = compared(document, edited_book(document, {edit}));
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().starts_with("a link within the book is in the book ")) << result.error();
    }
}

}  // namespace
}  // namespace shell
