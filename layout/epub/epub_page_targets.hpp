#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace layout::epub {

// Where a link to a page leads in a book, which has no pages: the first of what the page shows from the
// top, the block of a story its frame there starts in, or a picture frame.
struct PageTarget {
    layout::model::Id story = 0;
    std::size_t block = 0;
    const layout::model::Item* picture = nullptr;
};

using PageTargets = std::unordered_map<std::uint64_t, PageTarget>;

// The targets of the pages the document's text, frames and pictures link to, by page index, found in
// the document's composition.
PageTargets page_targets(const layout::model::Document& document,
                         const std::vector<layout::compose::ComposedStory>& composed);
// The same composing the document, only when something links to a page.
PageTargets page_targets(const layout::model::Document& document);

// The id that marks a page's target in the book: "page-" and its number from 1.
std::string epub_page_id(std::uint64_t page);

}  // namespace layout::epub
