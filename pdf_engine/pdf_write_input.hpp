#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf_engine/pdf_date.hpp"
#include "pdf_engine/pdf_page_types.hpp"
#include "pdf_engine/picture_prepare.hpp"

namespace pdf_engine {

// Everything one PDF file is made of.
struct PdfWriteInput {
    std::vector<PdfPage> pages;
    std::vector<FontProgram> fonts;
    std::vector<PdfImage> images;
    std::string title;
    std::string author;
    std::string creator;
    std::string language;
    std::optional<PdfDate> date;
    std::vector<OutlineEntry> outline;
    std::optional<PdfXSettings> pdfx;
};

}  // namespace pdf_engine
