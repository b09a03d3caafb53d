#include "shell/pdf_export.hpp"

#include "color_management/color_context.hpp"
#include "pdf_engine/pdf_date.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "shell/app_info.hpp"

namespace shell {

std::expected<std::string, PdfExportFailure> export_document_pdf(
    const layout::model::Document& document, const std::vector<layout::compose::ComposedStory>& composition,
    const PdfExportRequest& request, std::string_view file_name) {
    pdf_engine::PdfOptions options;
    if (request.preset == PdfPreset::PrintShop) {
        // Loaded once per process, on first use.
        const auto profile = color_management::default_cmyk_context();
        if (!profile) return std::unexpected(PdfExportFailure{});
        options.output_intent = pdf_engine::OutputProfile{{}, *profile};
    }
    options.pages = request.pages;
    options.creator = std::string(folvane_app_info().display_name);
    options.fallback_title = std::string(file_name);
    options.creation_date = pdf_engine::pdf_date_now();
    options.include_bleed = request.include_bleed;
    // The print shop gets crop marks around the bleed; for the others they are the caller's choice.
    options.crop_marks = request.crop_marks || request.preset == PdfPreset::PrintShop;
    options.bookmarks = request.preset != PdfPreset::PrintShop;
    options.live_links = request.preset == PdfPreset::Screen;
    options.spreads = request.spreads;
    auto bytes = pdf_engine::export_pdf(document, composition, std::move(options));
    if (bytes) return std::move(*bytes);
    if (bytes.error() == layout::model::ExportError::ProfileNotCmykFile)
        return std::unexpected(PdfExportFailure{});
    return std::unexpected(PdfExportFailure{std::string(layout::model::export_error_text(bytes.error()))});
}

}  // namespace shell
