#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/pdfium_library.hpp"

namespace pdf_engine {

struct PdfEngine;

using PageIdentity = std::pair<std::uint64_t, std::uint64_t>;

struct PageEntry {
    PageIdentity identity;
    float width = 612;
    float height = 792;
    std::uint32_t index = 0;
};

struct PageByIndex {
    std::uint32_t index = 0;
};
struct PageByIdentity {
    PageIdentity identity;
};
using PageRef = std::variant<PageByIndex, PageByIdentity>;

struct MetaEntry {
    std::string key;
    std::string value;  // UTF-8
};

// An open document of the engine; its PDFium handles are released with it.
class PdfDocumentRecord {
  public:
    PdfDocumentRecord(PdfiumLibrary& pdfium, FpdfDocument document, std::string bytes);
    PdfDocumentRecord(PdfDocumentRecord&& other) noexcept;
    PdfDocumentRecord& operator=(PdfDocumentRecord&&) = delete;
    PdfDocumentRecord(const PdfDocumentRecord&) = delete;
    ~PdfDocumentRecord();

    FpdfDocument document() const { return document_; }

    std::unique_ptr<FormFillInfo> form_info;
    FpdfFormHandle form = nullptr;
    std::vector<MetaEntry> info;
    std::shared_ptr<const std::vector<PageEntry>> pages;
    std::vector<std::pair<std::uint32_t, FpdfPage>> loaded_pages;  // least recently used first
    std::optional<std::string> password;
    std::uint64_t permissions = 0;
    std::int32_t security_revision = -1;

  private:
    PdfiumLibrary* pdfium_;
    FpdfDocument document_;
    std::string bytes_;  // PDFium reads from these for as long as the document is open
};

inline constexpr std::size_t max_loaded_pages = 8;

struct OpenedPdf {
    std::vector<std::pair<float, float>> page_sizes;
    std::vector<PageIdentity> page_identities;
    bool encrypted = false;
    bool editing_restricted = false;
    bool copying_restricted = false;
    bool unrestricted = false;
    std::uint8_t print_level = 0;
    std::uint64_t document_id = 0;
};

// The work of the open request, on the engine thread.
std::expected<OpenedPdf, PdfError> open_document_on_engine(PdfEngine& engine, std::string bytes,
                                                           std::optional<std::string> password);
std::expected<std::pair<std::size_t, PageEntry>, PdfError> resolve_page(const std::vector<PageEntry>& pages,
                                                                        const PageRef& page);
std::expected<FpdfPage, PdfError> loaded_page(PdfiumLibrary& pdfium, PdfDocumentRecord& record,
                                              std::uint32_t index);

// The access flags from a permissions word and a security handler revision.
struct AccessFlags {
    bool editing_restricted = false;
    bool copying_restricted = false;
    bool unrestricted = false;
    std::uint8_t print_level = 0;
};
AccessFlags access_flags(std::uint64_t permissions, std::int32_t revision);

}  // namespace pdf_engine
