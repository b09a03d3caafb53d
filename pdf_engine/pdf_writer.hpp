#pragma once

#include <expected>
#include <optional>
#include <string>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/pdf_write_input.hpp"

namespace pdf_engine {

inline constexpr std::size_t kMostPdfPages = 20000;

// The bytes of a complete PDF (or, with PDF/X settings, PDF/X-4) file of the input; the input is only
// read. Pages are written on the thread pool; the bytes are the same on any number of threads.
std::expected<std::string, PdfExportError> write_pdf(const PdfWriteInput& input);

// Why a file of `pages` pages with the input's settings cannot be written, if it cannot.
std::optional<PdfExportError> check_write_input(std::size_t pages, const PdfWriteInput& input);

// The media rectangle of a page in page coordinates: trim, bleed and extent, and room for crop marks.
PdfRect page_media_rect(const PdfPage& page);

// The eight crop-mark lines around the trim box, outside the bleed.
std::vector<PdfNode> crop_mark_nodes(const PdfPage& page);

}  // namespace pdf_engine
