#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/epub/epub_page_targets.hpp"
#include "layout/model/document.hpp"

namespace layout::epub {

// Writes the document as a book in memory with a fixed title and time, its links to pages leading to
// `pages` and its text variables showing the name and date of `job`: its bytes, for reading back, or the
// failure sentence.
std::expected<std::vector<std::byte>, std::string> check_epub_export(
    const layout::model::Document& document, const PageTargets& pages,
    const layout::compose::CompositionJob& job);

}  // namespace layout::epub
