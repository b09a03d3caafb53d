#include <gtest/gtest.h>

#include <filesystem>

#include "pdf_engine/engine.hpp"
#include "pdf_engine/page_pictures.hpp"
#include "pdf_engine/tests/pdf_builder.hpp"
#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

namespace fs = std::filesystem;

#define REQUIRE_ENGINE() \
    if (auto error = Engine::process().start(); error) GTEST_SKIP() << error->to_string()

std::string pages_document(int pages) {
    testing::PdfBuilder b;
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(3 + p) + " 0 R ";
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int p = 0; p < pages; ++p) {
        b.object(static_cast<std::uint32_t>(3 + p),
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + p) + " 50] >>");
    }
    return b.finish_classic("/Root 1 0 R");
}

TEST(EngineDocuments, PageCacheKeepsTheEightMostRecent) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    const auto doc = open_pdf_document(engine, pages_document(10));
    ASSERT_TRUE(doc) << doc.error().to_string();
    ASSERT_EQ(doc->page_sizes.size(), 10u);
    EXPECT_EQ(doc->page_sizes[9], (std::pair{109.0f, 50.0f}));
    EXPECT_EQ(doc->page_identities[1].first, doc->page_identities[0].first + 1);

    const auto cached = engine
                            .submit<std::vector<std::uint32_t>>(
                                0,
                                [id = doc->document_id](PdfEngine& state, const std::atomic<bool>&)
                                    -> std::expected<std::vector<std::uint32_t>, PdfError> {
                                    PdfDocumentRecord& record = state.documents.at(id);
                                    for (std::uint32_t i = 0; i < 9; ++i) {
                                        if (auto page = loaded_page(*state.pdfium, record, i); !page) {
                                            return std::unexpected(page.error());
                                        }
                                    }
                                    (void)loaded_page(*state.pdfium, record, 3);  // used again: now newest
                                    if (auto missing = loaded_page(*state.pdfium, record, 10); missing) {
                                        return std::unexpected(PdfError::NotOpen{});
                                    }
                                    std::vector<std::uint32_t> order;
                                    for (const auto& [index, page] : record.loaded_pages)
                                        order.push_back(index);
                                    return order;
                                })
                            .wait();
    ASSERT_TRUE(cached) << cached.error().to_string();
    EXPECT_EQ(*cached, (std::vector<std::uint32_t>{1, 2, 4, 5, 6, 7, 8, 3}));

    const auto& pages = doc->page_identities;
    std::vector<PageEntry> table;
    for (std::uint32_t i = 0; i < pages.size(); ++i) table.push_back({pages[i], 1, 1, i});
    EXPECT_EQ(resolve_page(table, PageByIdentity{pages[4]})->first, 4u);
    EXPECT_TRUE(resolve_page(table, PageByIdentity{{pages[4].first, 0}}).error().is<PdfError::PageChanged>());
    EXPECT_EQ(resolve_page(table, PageByIndex{12}).error().to_string(), "page 12 does not exist");
    EXPECT_TRUE(close_pdf_document(engine, doc->document_id));
}

TEST(EngineDocuments, PasswordsAndRepairedFonts) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    const std::string data = std::string(FOLVANE_SOURCE_DIR) + "/pdf_engine/tests/data/";
    for (const char* name : {"duplicate_fonts.pdf", "duplicate_fonts_objstm.pdf"}) {
        const auto doc = open_pdf_document(engine, testing::read_file(data + name));
        ASSERT_TRUE(doc) << name << ": " << doc.error().to_string();
        EXPECT_EQ(doc->page_sizes.size(), 2u);
        EXPECT_TRUE(close_pdf_document(engine, doc->document_id));
    }
    if (!testing::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    const auto plain = testing::write_temp("plain.pdf", testing::simple_document());
    const auto locked = plain.parent_path() / "locked.pdf";
    const auto made = testing::run_tool("qpdf --encrypt secret owner 256 --print=none -- " + plain.string() +
                                        " " + locked.string());
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string bytes = testing::read_file(locked);
    EXPECT_EQ(open_pdf_document(engine, bytes).error().to_string(), "the document is password protected");
    EXPECT_EQ(open_pdf_document(engine, bytes, "wrong").error().to_string(), "the password is not correct");
    const auto opened = open_pdf_document(engine, bytes, "secret");
    ASSERT_TRUE(opened) << opened.error().to_string();
    EXPECT_TRUE(opened->encrypted);
    EXPECT_EQ(opened->print_level, 2);
    EXPECT_FALSE(opened->unrestricted);
    EXPECT_TRUE(close_pdf_document(engine, opened->document_id));
}

}  // namespace
}  // namespace pdf_engine
