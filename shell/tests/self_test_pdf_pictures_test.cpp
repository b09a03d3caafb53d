#include <gtest/gtest.h>

#include "layout/idml/tests/designed_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/export_pictures.hpp"
#include "shell/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

namespace shell {
namespace {

// The pictures the designed document's pages show, placed on one and in the text of another, are drawn
// on those pages in each preset's PDF; a PDF that lost one fails, naming its page.
TEST(PdfPicturesCheck, EachPageDrawsThePicturesItShows) {
    const layout::model::Document document = layout::idml::testing::designed_document();
    layout::compose::LayoutContext fonts(text_engine::scan_system_fonts());
    const auto composition = layout::scene::export_job_context(fonts, "", document);
    for (const PdfPreset preset : {PdfPreset::Home, PdfPreset::PrintShop, PdfPreset::Screen}) {
        SCOPED_TRACE(static_cast<int>(preset));
        PdfExportRequest request;
        request.preset = preset;
        const auto pdf = export_document_pdf(document, composition, request, "pictures.pdf");
        if (!pdf && !pdf.error()) continue;  // no print profile to make the print shop's
        ASSERT_TRUE(pdf.has_value());
        EXPECT_EQ(pdf_engine::check_pdf_pictures(document, composition, *pdf), std::nullopt);
        // The same length, so every object stays where the file's table says it is.
        std::string dropped = *pdf;
        // The placed picture, one pixel, not a colour glyph of the first page.
        const std::size_t image = dropped.rfind("/Subtype /Image", dropped.find("/Width 1\n"));
        ASSERT_NE(image, std::string::npos);
        dropped.replace(image, 15, "/Subtype /Imagx");
        EXPECT_EQ(pdf_engine::check_pdf_pictures(document, composition, dropped),
                  "page 2 of the PDF draws 0 of its 1 pictures");
    }
}

}  // namespace
}  // namespace shell
