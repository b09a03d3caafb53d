#include "pdf_engine/export_check.hpp"

#include <gtest/gtest.h>

namespace pdf_engine {
namespace {

TEST(ExportCheck, NeedsAPdfWithEveryDescribedFontEmbedded) {
    struct Case {
        std::string bytes;
        bool stories;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {"%PD", true, "not a PDF"},
        {"<html>", false, "not a PDF"},
        {"%PDF-1.7 no fonts", false, std::nullopt},
        {"%PDF-1.7 no fonts", true, "fonts left out"},
        {"%PDF-1.7 /Type /FontDescriptor /FontFile2 /Type /FontDescriptor", true, "fonts left out"},
        {"%PDF-1.7 /Type /FontDescriptor /FontFile2 /Type /FontDescriptor /FontFile3 \xFF", true,
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(check_exported_pdf(c.bytes, c.stories), c.failure) << c.bytes;
}

}  // namespace
}  // namespace pdf_engine
