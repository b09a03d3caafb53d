#include <gtest/gtest.h>

#include <fstream>

#include "base/json_parse.hpp"
#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "doc_format/document_state.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/model/threading.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "quirel_app/editor/export/book_export_job.hpp"
#include "quirel_app/editor/export/tests/file_limit.hpp"
#include "shell/app_info.hpp"
#include "shell/tests/temp_folder.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor::extras {
namespace {

namespace fs = std::filesystem;
using layout::model::NumberStyle;
using layout::model::Section;
using pdf_engine::testing::run_tool;
using pdf_engine::testing::tool_available;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pages showing "Page " and their number; the first one with a heading of each outline level.
layout::model::Document chapter(std::size_t pages, std::string title = "") {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    document.info.title = std::move(title);
    document.pages.resize(pages);
    // Four outline levels: "h1" 1, "h2" 2, "quote" 3 and "caption" 4.
    layout::model::ParaExtras quote, caption;
    quote.id = "quote";
    quote.toc_level = 3;
    caption.id = "caption";
    caption.toc_level = 4;
    document.styles.paragraph_extras.push_back(quote);
    document.styles.paragraph_extras.push_back(caption);
    for (std::size_t page = 0; page < pages; ++page) {
        layout::model::Para number = layout::model::new_paragraph(std::string("body"), "Page ");
        layout::model::Run special;
        special.special = layout::model::RunSpecial(layout::model::PageNumber{});
        number.runs.push_back(std::move(special));
        layout::model::BlockList blocks;
        if (page == 0)
            for (const char* style : {"h1", "h2", "quote", "caption"})
                blocks.emplace_back(layout::model::new_paragraph(std::string(style), style));
        blocks.emplace_back(std::move(number));
        EXPECT_TRUE(
            layout::model::add_page_text_frame(document, page, {40, 40, 400, 400}, std::move(blocks)));
    }
    return document;
}

void write_chapter(const fs::path& path, const layout::model::Document& document) {
    auto content = doc_format::write_content(doc_format::document_from_layout(document), {});
    ASSERT_TRUE(content.has_value());
    auto contents = doc::package_contents_from(std::move(*content));
    ASSERT_TRUE(contents.has_value());
    ASSERT_TRUE(doc::write_document_package(path, *contents, {}, false).has_value());
}

// The outline's titles with their depth from 1, in order.
void outline_levels(const base::json::Value& items, int depth,
                    std::vector<std::pair<std::string, int>>& out) {
    for (const base::json::Value& item : items.items()) {
        out.emplace_back(std::string(item.find("title")->as_string()), depth);
        if (const auto* kids = item.find("kids")) outline_levels(*kids, depth + 1, out);
    }
}

struct BookExport : ::testing::Test {
    shell::testing::TempFolder folder;
    fs::path target = folder.path() / "book.pdf";

    void SetUp() override { shell::set_app(shell::folvane_app_info()); }

    std::string page_text(int page) {
        return run_tool("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                        target.string() + "' -")
            .output;
    }
};

// The outline's titles with their depth.
std::vector<std::pair<std::string, int>> outline_of(const fs::path& pdf) {
    const auto json = run_tool("qpdf --json --json-key=outlines '" + pdf.string() + "'");
    auto parsed = base::json::parse(json.output);
    EXPECT_TRUE(parsed.has_value()) << json.output;
    std::vector<std::pair<std::string, int>> levels;
    if (parsed) outline_levels(*parsed->value.find("outlines"), 1, levels);
    return levels;
}

TEST_F(BookExport, RunOnNumbersAndChapterTitles) {
    if (!tool_available("pdftotext") || !tool_available("qpdf")) GTEST_SKIP() << "needs pdftotext and qpdf";
    write_chapter(folder.path() / "one.qrld", chapter(10, "First"));
    layout::model::Document second = chapter(6, "   ");
    second.sections = {Section{0, 5, NumberStyle::Arabic, "", ""}};
    write_chapter(folder.path() / "two.qrld", second);

    const BookExportOutcome outcome =
        book_export_job({{folder.path() / "one.qrld", folder.path() / "two.qrld"}, target, true});
    ASSERT_TRUE(std::holds_alternative<BookExported>(outcome)) << std::get<BookFailed>(outcome).message;
    EXPECT_EQ(std::get<BookExported>(outcome).pages, 16u);
    for (const int page : {10, 11, 16})
        EXPECT_NE(page_text(page).find("Page " + std::to_string(page)), std::string::npos) << page_text(page);
    std::vector<std::string> chapters;
    for (const auto& [title, depth] : outline_of(target))
        if (depth == 1) chapters.push_back(title);
    EXPECT_EQ(chapters, (std::vector<std::string>{"First", "two"}));
}

TEST_F(BookExport, ChapterOutlinesMoveOneLevelDownToAtMostFour) {
    if (!tool_available("qpdf")) GTEST_SKIP() << "needs qpdf";
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    std::vector<BookChapter> chapters;
    for (auto [pages, title] : {std::pair<std::size_t, std::string>{2, "Levels"}, {0, "Empty"}}) {
        BookChapter book_chapter{chapter(pages), {}, title};
        if (pages == 0) book_chapter.document.pages.clear();
        book_chapter.frames = layout::scene::export_job_context(context, title, book_chapter.document);
        chapters.push_back(std::move(book_chapter));
    }
    auto pdf = book_pdf(chapters, "book");
    ASSERT_TRUE(pdf.has_value()) << pdf.error();
    std::ofstream(target, std::ios::binary) << *pdf;
    EXPECT_EQ(outline_of(target), (std::vector<std::pair<std::string, int>>{
                                      {"Levels", 1}, {"h1", 2}, {"h2", 3}, {"quote", 4}, {"caption", 4}}));
}

TEST_F(BookExport, WithoutRunOnEachChapterKeepsItsNumbers) {
    if (!tool_available("pdftotext")) GTEST_SKIP() << "needs pdftotext";
    write_chapter(folder.path() / "one.qrld", chapter(2));
    write_chapter(folder.path() / "two.qrld", chapter(2));
    ASSERT_TRUE(std::holds_alternative<BookExported>(
        book_export_job({{folder.path() / "one.qrld", folder.path() / "two.qrld"}, target, false})));
    EXPECT_NE(page_text(3).find("Page 1"), std::string::npos) << page_text(3);
}

TEST_F(BookExport, FailuresLeaveTheTargetAsItWas) {
    std::ofstream(target) << "earlier";
    write_chapter(folder.path() / "one.qrld", chapter(3));
    std::ofstream(folder.path() / "damaged.qrld") << "not a document";
    const BookExportOutcome damaged =
        book_export_job({{folder.path() / "one.qrld", folder.path() / "damaged.qrld"}, target, true});
    ASSERT_TRUE(std::holds_alternative<BookFailed>(damaged));
    EXPECT_FALSE(std::get<BookFailed>(damaged).message.empty());
    EXPECT_EQ(read(target), "earlier");

    BookExportOutcome cut;
    {
        quirel_app::editor::testing::FileSizeLimit limit(2048);
        cut = book_export_job({{folder.path() / "one.qrld"}, target, true});
    }
    ASSERT_TRUE(std::holds_alternative<BookFailed>(cut));
    EXPECT_EQ(read(target), "earlier");
}

TEST(BookNumbering, StartsAtTheRunningNumber) {
    layout::model::Document plain = layout::model::default_styles(layout::model::Setup{});
    plain.sections.clear();
    start_numbering_at(plain, 11);
    EXPECT_EQ(plain.sections, (std::vector<Section>{Section{0, 11, NumberStyle::Arabic, "", ""}}));

    layout::model::Document own = plain;
    own.sections = {Section{0, 1, NumberStyle::RomanLower, "A-", ""},
                    Section{3, 1, NumberStyle::Arabic, "", ""}};
    start_numbering_at(own, 4294967295u);
    EXPECT_EQ(own.sections[0], (Section{0, 4294967295u, NumberStyle::RomanLower, "A-", ""}));
    EXPECT_EQ(own.sections[1].first_number, 1u);
}

}  // namespace
}  // namespace quirel_app::editor::extras
