#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sodium.h>

#include "pdf_engine/pdf_date.hpp"
#include "pdf_engine/pdf_object_writer.hpp"

namespace pdf_engine {

using DocumentId = std::array<std::uint8_t, 16>;

// What the information dictionary and the XMP packet say about a file.
struct DocumentDescription {
    std::string title;  // already the effective title
    std::string author;
    std::string creator;
    std::optional<PdfDate> date;
    bool pdfx = false;
};

// With PDF/X, a title that is empty or only white space reads "Untitled".
std::string effective_title(std::string_view title, bool pdfx);

// The first 16 bytes of SHA-256 over the first 4096 bytes of every page's content, in page order.
DocumentId document_identifier(const std::vector<std::string_view>& page_contents);

// The same, given the pages one by one as they are written, so that no page's content is kept for it.
class DocumentIdentifier {
  public:
    DocumentIdentifier();
    void add_page(std::string_view content);
    DocumentId finish();

  private:
    crypto_hash_sha256_state state_;
};

// 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
std::string identifier_text(const DocumentId& id);

// Keeps line feeds, printable ASCII and everything from U+00A0; escapes the XML specials but the
// apostrophe.
std::string xmp_escape(std::string_view text);

// "D:YYYYMMDDHHMMSSZ" with each field limited to its range.
std::string pdf_date_string(const PdfDate& date);
// "YYYY-MM-DDTHH:MM:SSZ".
std::string xmp_date_string(const PdfDate& date);

std::string xmp_packet(const DocumentDescription& description, const DocumentId& id);

// The metadata stream as object `number` (the packet is not compressed).
void write_metadata_stream(PdfObjectWriter& writer, std::int32_t number, const std::string& packet);

// The value of the information dictionary (object 3), without the object frame.
void write_info_dict(PdfObjectWriter& writer, const DocumentDescription& description);

}  // namespace pdf_engine
