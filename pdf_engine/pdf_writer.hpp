#pragma once

#include <expected>
#include <string>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/pdf_write_input.hpp"

namespace pdf_engine {

inline constexpr std::size_t kMostPdfPages = 20000;

// The bytes of a complete PDF (or, with PDF/X settings, PDF/X-4) file of the input; the input is only
// read. Runs on the caller's thread and keeps nothing between calls.
std::expected<std::string, PdfExportError> write_pdf(const PdfWriteInput& input);

// The media rectangle of a page in page coordinates: trim, bleed and extent, and room for crop marks.
PdfRect page_media_rect(const PdfPage& page);

// The eight crop-mark lines around the trim box, outside the bleed.
std::vector<PdfNode> crop_mark_nodes(const PdfPage& page);

}  // namespace pdf_engine
