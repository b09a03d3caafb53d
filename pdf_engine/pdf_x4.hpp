#pragma once

#include <cstdint>
#include <optional>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_page_types.hpp"

namespace pdf_engine {

// PDF/X needs the date the file is made and a CMYK output profile (128 bytes of header at least).
std::optional<PdfExportError> check_pdfx(const PdfXSettings& settings, const std::optional<PdfDate>& date);

// The output profile, compressed, as object `number`.
void write_output_profile(PdfObjectWriter& writer, std::int32_t number, const PdfXSettings& settings);

// The GTS_PDFX output intent dictionary, as an element of the catalog's "OutputIntents" array.
void write_output_intent(PdfObjectWriter& writer, const PdfXSettings& settings, std::int32_t profile);

}  // namespace pdf_engine
