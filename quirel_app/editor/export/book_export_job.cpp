#include "quirel_app/editor/export/book_export_job.hpp"

#include <algorithm>
#include <limits>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/model_error.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/replace_file_safely.hpp"
#include "shell/app_info.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor::extras {

namespace {

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

void start_numbering_at(layout::model::Document& document, std::uint32_t number) {
    bool found = false;
    for (layout::model::Section& section : document.sections) {
        if (section.start != 0) continue;
        section.first_number = number;
        found = true;
    }
    if (!found)
        document.sections.insert(
            document.sections.begin(),
            layout::model::Section{0, number, layout::model::NumberStyle::Arabic, "", ""});
}

std::expected<std::string, std::string> book_pdf(const std::vector<BookChapter>& chapters,
                                                 std::string fallback_title) {
    std::vector<pdf_engine::PdfPart> parts;
    for (const BookChapter& chapter : chapters)
        parts.push_back({&chapter.document, &chapter.frames, {}, chapter.title});
    pdf_engine::PdfOptions options;
    options.creator = std::string(shell::app().display_name);
    options.fallback_title = std::move(fallback_title);
    options.bookmarks = true;
    options.live_links = true;
    auto pdf = pdf_engine::export_pdf_parts(parts, layout::model::FileInfo{}, std::move(options));
    if (!pdf) return std::unexpected(std::string(layout::model::export_error_text(pdf.error())));
    return std::move(*pdf);
}

BookExportOutcome book_export_job(const BookExportInput& input) {
    std::vector<BookChapter> chapters;
    chapters.reserve(input.chapters.size());
    std::uint64_t running = 1;
    for (const std::filesystem::path& path : input.chapters) {
        auto session = document::open_file_dispatch(path);
        if (!session) return BookFailed{document::open_error_text(session.error())};
        BookChapter chapter{session->history.current_state().layout, {}, {}};
        if (input.run_on) {
            start_numbering_at(chapter.document, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                     running, std::numeric_limits<std::uint32_t>::max())));
            running += chapter.document.pages.size();
        }
        chapter.title = blank(chapter.document.info.title) ? path_stem(path) : chapter.document.info.title;
        layout::compose::LayoutContext fonts(text_engine::scan_system_fonts());
        chapter.frames = layout::scene::export_job_context(fonts, path.filename().string(), chapter.document);
        chapters.push_back(std::move(chapter));
    }

    auto pdf = book_pdf(chapters, path_stem(input.target));
    if (!pdf) return BookFailed{std::move(pdf.error())};
    std::uint64_t pages = 0;
    for (const BookChapter& chapter : chapters) pages += chapter.document.pages.size();

    // Through a temporary sibling, so that a failed write leaves the target as it was.
    if (auto written = replace_file_safely(input.target, *pdf); !written) return BookFailed{written.error()};
    return BookExported{pages};
}

}  // namespace quirel_app::editor::extras
