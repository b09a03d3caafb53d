#include "pdf_engine/errors.hpp"

#include <gtest/gtest.h>

namespace pdf_engine {
namespace {

TEST(PdfErrorText, VariantsWithFieldsComposeTheirSentences) {
    struct Case {
        PdfError error;
        const char* text;
    };
    const Case cases[] = {
        {PdfError::NoSuchPage{12}, "page 12 does not exist"},
        {PdfError::batch_failed(3, "/tmp/out/d.pdf", PdfError::ReadOnly{}),
         "3 files were written, then /tmp/out/d.pdf failed: the file is read-only"},
        {PdfError::InputRejected{"scan.png", InputProblem::Damaged}, "scan.png: it is damaged"},
        {PdfError::ConversionFailed{ConversionProblem::TooLarge},
         "the file could not be converted: the file is too large to convert"},
        {PdfError::EngineUnavailable{"no library"}, "the PDF engine is not available: no library"},
        {PdfError::WriteFailed{"disk full"}, "the file could not be written: disk full"},
        {PdfError::ReplaceFailed{"/a/b.pdf"},
         "the saved file could not take the old one's place; it is at /a/b.pdf"},
        {PdfError::Cancelled{}, "the request was cancelled"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.to_string(), c.text);
}

TEST(PdfErrorText, ExportAndEngineShareTheNoPagesSentence) {
    EXPECT_EQ(to_string(PdfExportError::NoPages), PdfError(PdfError::NoPages{}).to_string());
    EXPECT_EQ(to_string(PdfExportError::NeedsCmykProfile), "PDF/X needs a CMYK output profile");
    std::string out = "export: ";
    pdf_export_error_text(PdfExportError::NeedsDate, out);
    EXPECT_EQ(out, "export: PDF/X needs the date the file was made");
}

}  // namespace
}  // namespace pdf_engine
