#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/views/tests/export_sheets_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace fs = std::filesystem;
using pdf_engine::testing::run_tool;
using pdf_engine::testing::tool_available;

struct BookSheetView : ExportSheets {
    // The sheet of a document saved as `file`, or of an unsaved one.
    void open_sheet(std::optional<fs::path> file = std::nullopt) {
        open();
        tab().session.file_path = std::move(file);
        act<quirel::ExportBook>(on_export_book);
    }
    // "book-add", answered with the paths.
    void add(std::vector<fs::path> paths) {
        const std::size_t asked = panels->requests().size();
        ASSERT_TRUE(click("book-add"));
        ASSERT_EQ(panels->requests().size(), asked + 1);
        const auto* options = std::get_if<gui_kit::OpenPanelOptions>(&panels->requests().back());
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->files && options->multiple && !options->directories);
        // The panel says what it is for and lists the documents a book takes.
        EXPECT_EQ(options->title, "Add documents");
        EXPECT_EQ(options->kinds, std::vector<std::string>{"qrld"});
        ASSERT_TRUE(panels->answer_open(gui_kit::OpenPanelResult(std::move(paths))));
        h.app.run_until_idle();
        h.redraw();
    }
};

void write_chapter(const fs::path& path, std::size_t pages) {
    auto content = doc_format::write_content(doc_format::document_from_layout(numbered_pages(pages)), {});
    ASSERT_TRUE(content.has_value());
    auto contents = doc::package_contents_from(std::move(*content));
    ASSERT_TRUE(contents.has_value());
    ASSERT_TRUE(doc::write_document_package(path, *contents, {}, false).has_value());
}

TEST_F(BookSheetView, AnUnsavedDocumentStartsAnEmptyBook) {
    open_sheet();
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(dialog_width(), 460);
    EXPECT_EQ(texts("book-files"), "No documents yet. Add the chapters of the book.");
    EXPECT_TRUE(checked("book-run-on"));
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    h.app.run_until_idle();
    EXPECT_EQ(toast(), "No documents yet. Add the chapters of the book.");
    EXPECT_TRUE(panels->requests().empty());
}

TEST_F(BookSheetView, OnlyNewDocumentFilesJoinAndRowsMove) {
    open_sheet("/books/one.qrld");
    EXPECT_EQ(texts("book-files"), "1|one");
    add({"/books/one.qrld", "/books/two.pdf", "/books/three.idml", "/books/CHAPTER.QRLD", "/books/end.qrld"});
    EXPECT_EQ(texts("book-files"), "1|one|2|CHAPTER|3|end");
    EXPECT_TRUE(disabled("book-up-0"));
    EXPECT_FALSE(disabled("book-down-0"));
    EXPECT_FALSE(disabled("book-up-1"));
    EXPECT_FALSE(disabled("book-down-1"));
    EXPECT_TRUE(disabled("book-down-2"));
    ASSERT_TRUE(click("book-up-2"));
    EXPECT_EQ(texts("book-files"), "1|one|2|end|3|CHAPTER");
    ASSERT_TRUE(click("book-remove-0"));
    ASSERT_TRUE(click("book-remove-0"));
    ASSERT_TRUE(click("book-remove-0"));
    EXPECT_EQ(texts("book-files"), "No documents yet. Add the chapters of the book.");
    // A cancelled panel adds nothing.
    ASSERT_TRUE(click("book-add"));
    ASSERT_TRUE(panels->answer_open(gui_kit::OpenPanelResult(std::nullopt)));
    h.redraw();
    EXPECT_EQ(texts("book-files"), "No documents yet. Add the chapters of the book.");
}

TEST_F(BookSheetView, ChaptersOfFourAndSixPagesRunOnInOnePdf) {
    if (!tool_available("pdfinfo") || !tool_available("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
    write_chapter(folder.path() / "one.qrld", 4);
    write_chapter(folder.path() / "two.qrld", 6);
    open_sheet(folder.path() / "one.qrld");
    add({folder.path() / "two.qrld"});
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(dialogs(), 0u);
    h.app.run_until_idle();
    ASSERT_EQ(panels->requests().size(), 2u);
    const auto& asked = std::get<gui_kit::SavePanelOptions>(panels->requests().back());
    EXPECT_EQ(asked.folder, folder.path());
    EXPECT_EQ(asked.suggested_name, "Book.pdf");
    // Without an extension the path gets "pdf".
    ASSERT_TRUE(panels->answer_save(gui_kit::SavePanelResult(folder.path() / "book")));
    ASSERT_TRUE(settle([&] { return !toast().empty(); }));
    EXPECT_EQ(toast(), "Book exported with 10 pages.");
    const fs::path pdf = folder.path() / "book.pdf";
    EXPECT_EQ(pdf_page_count(pdf), 10);
    const std::string fifth = run_tool("pdftotext -f 5 -l 5 '" + pdf.string() + "' -").output;
    EXPECT_NE(fifth.find("Page 5"), std::string::npos) << fifth;
}

}  // namespace
}  // namespace quirel_app::editor::testing
