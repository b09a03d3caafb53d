#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace shell {

enum class PdfPreset : std::uint8_t {
    Home = 0,       // RGB, for printers at home and sharing
    PrintShop = 1,  // PDF/X-4 with bleed and crop marks
    Screen = 2,     // live links
};

struct PdfExportRequest {
    std::vector<std::uint64_t> pages;  // empty: every page
    bool include_bleed = false;
    bool crop_marks = false;
    bool spreads = false;
    PdfPreset preset = PdfPreset::Home;
};

// A failure's message, or none when there is no print profile to export for the print shop.
using PdfExportFailure = std::optional<std::string>;

// The bytes of the document's PDF, made from its composition. `file_name` titles a document whose own
// title is blank. Nothing is written to disk.
std::expected<std::string, PdfExportFailure> export_document_pdf(
    const layout::model::Document& document, const std::vector<layout::compose::ComposedStory>& composition,
    const PdfExportRequest& request, std::string_view file_name);

}  // namespace shell
