#include "quirel_app/editor/export/export_pictures.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/own_folder.hpp"
#include "base/utf8.hpp"
#include "layout/model/model_error.hpp"
#include "layout/model/page_geometry.hpp"
#include "pdf_engine/page_pictures.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "quirel_app/editor/export/export_paths.hpp"

namespace quirel_app::editor {

namespace {

std::string file_name_part(std::string_view label) {
    std::string out;
    for (std::size_t at = 0; at < label.size();) {
        const char32_t c = base::utf8::next(label, at);
        const bool kept = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
                          u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
        if (kept)
            base::utf8::append(out, c);
        else
            out += '-';
    }
    return out;
}

ExportFailed failed(std::string message) {
    return ExportFailed{std::move(message)};
}

}  // namespace

std::vector<std::filesystem::path> picture_paths(const std::filesystem::path& target,
                                                 std::string_view extension,
                                                 const layout::model::Document& document,
                                                 const std::vector<std::size_t>& pages) {
    if (pages.size() == 1) return {with_extension(target, extension)};
    const std::string stem = path_stem(target);
    std::vector<std::filesystem::path> paths;
    paths.reserve(pages.size());
    for (const std::size_t page : pages) {
        std::string name = stem + "-" + file_name_part(layout::model::page_label(document.sections, page));
        name += '.';
        name += extension;
        paths.push_back(target.parent_path() / name);
    }
    return paths;
}

ExportOutcome export_pictures(const ExportInput& input, pdf_engine::Engine& engine) {
    const ExportRequest& request = input.request;
    const std::uint32_t resolution =
        std::clamp(request.resolution, lowest_picture_resolution, highest_picture_resolution);
    const bool jpeg = request.kind == ExportKind::jpeg;
    const bool transparent = !jpeg && request.transparent;
    const std::vector<std::size_t> pages =
        layout::model::normalize_page_list(input.document.pages.size(), request.pages);
    std::vector<std::filesystem::path> paths =
        picture_paths(input.target, kind_extension(request.kind), input.document, pages);

    if (auto start_error = engine.start()) return failed(start_error->to_string());
    if (pages.empty() || pages.size() != paths.size()) return failed("one file name is needed for each page");

    pdf_engine::PdfOptions options;
    options.pages.assign(pages.begin(), pages.end());
    options.include_bleed = request.bleed;
    auto pdf = pdf_engine::export_pdf(input.document, input.frames, std::move(options));
    if (!pdf) return failed(std::string(layout::model::export_error_text(pdf.error())));

    auto opened = pdf_engine::open_pdf_document(engine, std::move(*pdf));
    if (!opened) return failed(opened.error().to_string());

    pdf_engine::PagePicturesRequest render;
    for (std::uint32_t page = 0; page < pages.size(); ++page) render.pages.push_back(page);
    // Into the chosen folder, with another user's link on the way there refused as a file's own is.
    const auto folder = base::resolve_own_links(input.target.parent_path());
    if (!folder) return failed(folder.error().text);
    for (const std::filesystem::path& path : paths) render.files.push_back(*folder / path.filename());
    render.dpi = resolution;
    render.jpeg = jpeg;
    render.transparent = transparent;
    render.document = opened->document_id;
    auto rendered = pdf_engine::export_page_pictures(engine, std::move(render));
    (void)pdf_engine::submit_close_pdf_document(engine, opened->document_id);
    if (!rendered) return failed(rendered.error().to_string());
    return ExportWritten{std::move(paths)};
}

}  // namespace quirel_app::editor
