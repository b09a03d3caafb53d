#include "bench/novel_pdf_job.hpp"

#include <algorithm>

#include "bench/novel_document.hpp"
#include "layout/scene/export_job_context.hpp"

namespace bench {

layout::model::Document novel_pdf_document(const std::vector<std::string>& paragraphs) {
    std::size_t chars = 0;
    for (const std::string& paragraph : paragraphs) chars += paragraph.size();
    return novel_document(chars / 4500 + 2, paragraphs);
}

std::vector<layout::compose::ComposedStory> novel_pdf_composition(const layout::model::Document& document,
                                                                  text_engine::FontCollection fonts) {
    layout::compose::LayoutContext context(std::move(fonts));
    return layout::scene::export_job_context(context, "", document);
}

pdf_engine::PdfOptions novel_pdf_options(const std::vector<layout::compose::ComposedStory>& composition) {
    std::uint64_t last = 0;
    for (const auto& entry : composition.front().lines) last = std::max(last, entry.chain_frame);
    pdf_engine::PdfOptions options;
    options.creator = "Folvane";
    options.fallback_title = "novel.pdf";
    options.creation_date = pdf_engine::PdfDate{2026, 1, 1, 0, 0, 0};
    for (std::uint64_t page = 0; page <= last; ++page) options.pages.push_back(page);
    return options;
}

}  // namespace bench
