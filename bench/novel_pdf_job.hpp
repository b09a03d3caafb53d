#pragma once

#include <string>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

namespace bench {

// The paragraphs once, in more A4 frames than they fill, as the novel's PDF benchmarks set them.
layout::model::Document novel_pdf_document(const std::vector<std::string>& paragraphs);

// The document composed for export. The composition keeps its fonts; the context with its caches,
// which the PDF does not need, is gone before the export starts.
std::vector<layout::compose::ComposedStory> novel_pdf_composition(const layout::model::Document& document,
                                                                  text_engine::FontCollection fonts);

// The file's options for the pages the novel's text reaches.
pdf_engine::PdfOptions novel_pdf_options(const std::vector<layout::compose::ComposedStory>& composition);

}  // namespace bench
