#include "quirel_app/editor/export/export_job.hpp"

#include <fmt/core.h>

#include "layout/epub/epub_writer.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/model/model_error.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/export_pictures.hpp"
#include "quirel_app/editor/export/replace_file_safely.hpp"
#include "shell/pdf_export.hpp"

namespace quirel_app::editor {

namespace {

shell::PdfPreset preset_of(ExportKind kind) {
    switch (kind) {
        case ExportKind::print_shop:
            return shell::PdfPreset::PrintShop;
        case ExportKind::screen:
            return shell::PdfPreset::Screen;
        default:
            return shell::PdfPreset::Home;
    }
}

// The file's bytes, a failure's text, or the missing print profile.
using Made = std::expected<std::string, ExportOutcome>;

Made made_pdf(const ExportInput& input, const std::string& title) {
    shell::PdfExportRequest request;
    request.pages = input.request.pages;
    request.include_bleed = input.request.bleed;
    request.crop_marks = input.request.marks;
    request.spreads = input.request.spreads;
    request.preset = preset_of(input.request.kind);
    auto pdf = shell::export_document_pdf(input.document, input.frames, request, title);
    if (pdf) return std::move(*pdf);
    if (!pdf.error()) return std::unexpected(ExportOutcome(NoCmykProfile{}));
    return std::unexpected(ExportOutcome(ExportFailed{*pdf.error()}));
}

std::string as_text(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Made made_idml(const ExportInput& input) {
    auto idml = layout::idml::write_idml(
        input.document,
        layout::idml::idml_shown_words(input.document, input.frames, input.job, input.variables));
    if (!idml)
        return std::unexpected(
            ExportOutcome(ExportFailed{std::string(layout::model::idml_error_text(idml.error()))}));
    return as_text(*idml);
}

Made made_epub(const ExportInput& input, const std::string& title, const ExportServices& services) {
    layout::epub::EpubOptions options;
    options.title = title;
    options.modified = epub_modified_date(services.now());
    options.job = input.job;
    auto epub = layout::epub::write_epub(input.document, options,
                                         layout::epub::page_targets(input.document, input.frames));
    if (!epub)
        return std::unexpected(
            ExportOutcome(ExportFailed{"the e-book could not be written: " + epub.error()}));
    return as_text(*epub);
}

}  // namespace

std::string_view kind_extension(ExportKind kind) {
    switch (kind) {
        case ExportKind::png:
            return "png";
        case ExportKind::jpeg:
            return "jpg";
        case ExportKind::idml:
            return "idml";
        case ExportKind::epub:
            return "epub";
        default:
            return "pdf";
    }
}

std::string epub_modified_date(const pdf_engine::PdfDate& date) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", date.year, date.month, date.day, date.hour,
                       date.minute, date.second);
}

ExportOutcome export_job(const ExportInput& input, const ExportServices& services) {
    const std::string title = path_stem(input.target);
    Made made;
    switch (input.request.kind) {
        case ExportKind::png:
        case ExportKind::jpeg:
            return export_pictures(input, services.engine ? *services.engine : pdf_engine::Engine::process());
        case ExportKind::idml:
            made = made_idml(input);
            break;
        case ExportKind::epub:
            made = made_epub(input, title, services);
            break;
        default:
            made = made_pdf(input, title);
            break;
    }
    if (!made) return std::move(made.error());
    auto written = replace_file_safely(input.target, *made);
    if (!written) return ExportFailed{std::move(written.error())};
    return ExportWritten{{input.target}};
}

}  // namespace quirel_app::editor
