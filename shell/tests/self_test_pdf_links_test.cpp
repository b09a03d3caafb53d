#include <gtest/gtest.h>

#include "layout/idml/tests/whole_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/export_links.hpp"
#include "pdf_engine/export_outline.hpp"
#include "shell/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

namespace shell {
namespace {

using namespace layout::model;

// The PDF for screens, which carries the links; empty when it cannot be made.
std::string screen_pdf(const Document& document) {
    layout::compose::LayoutContext fonts(text_engine::scan_system_fonts());
    PdfExportRequest request;
    request.preset = PdfPreset::Screen;
    return export_document_pdf(document, layout::scene::export_job_context(fonts, "", document), request,
                               "links.pdf")
        .value_or(std::string());
}

// Two stretches of words link to one address: a PDF that keeps the one and drops the other fails, where
// the address alone was looked for.
TEST(PdfLinksCheck, EachStretchOfLinkedWordsHasItsAnnotation) {
    Document document = layout::idml::testing::whole_document();
    Para twice;
    twice.runs = {layout::idml::testing::text_run("Once "), layout::idml::testing::text_run("here"),
                  layout::idml::testing::text_run(" and "), layout::idml::testing::text_run("there")};
    twice.runs[1].link = Link{UrlLink{"https://example.org/twice"}};
    twice.runs[3].link = twice.runs[1].link;
    BlockList& blocks = document.stories.make_mut(0).make_mut().blocks;
    blocks.insert(blocks.begin() + 1, Block{twice});
    const std::string pdf = screen_pdf(document);
    EXPECT_EQ(pdf_engine::check_pdf_links(document, pdf), std::nullopt);

    // The same length, so every object stays where the file's table says it is.
    std::string dropped = pdf;
    const std::size_t second = dropped.find("example.org/twice)", dropped.find("example.org/twice)") + 1);
    const std::size_t link = dropped.rfind("/Link", second);
    ASSERT_NE(link, std::string::npos);
    dropped.replace(link, 5, "/Lonk");
    EXPECT_EQ(pdf_engine::check_pdf_links(document, dropped),
              std::optional<std::string>("the PDF holds 1 links to https://example.org/twice, not 2"));
}

// Each heading is a bookmark with its text and page: a PDF whose bookmark lost a letter or whose
// outline cannot be found fails naming it.
TEST(PdfOutlineCheck, EachHeadingIsABookmark) {
    const Document document = layout::idml::testing::whole_document();
    layout::compose::LayoutContext fonts(text_engine::scan_system_fonts());
    const auto composition = layout::scene::export_job_context(fonts, "", document);
    const std::string pdf = screen_pdf(document);
    EXPECT_EQ(pdf_engine::check_pdf_outline(composition, document, pdf), std::nullopt);
    const struct {
        std::pair<std::string_view, std::string_view> edit;
        std::string_view said;
    } cases[] = {
        {{"(Lists)", "(Lasts)"}, "bookmark 2 (\"Lists\" on page 1) came back as \"Lasts\" on page 1"},
        {{"/Outlines ", "/Outlinez "}, "the bookmark \"Chapter One\" on page 1 is missing"},
    };
    for (const auto& c : cases) {
        std::string changed = pdf;
        const std::size_t at = changed.find(c.edit.first);
        ASSERT_NE(at, std::string::npos) << c.edit.first;
        changed.replace(at, c.edit.first.size(), c.edit.second);
        EXPECT_EQ(pdf_engine::check_pdf_outline(composition, document, changed),
                  std::optional<std::string>(c.said));
    }
}

}  // namespace
}  // namespace shell
