#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "layout/compose/composition_records.hpp"
#include "layout/epub/epub_page_targets.hpp"
#include "layout/model/document.hpp"

namespace shell {

// The marks of a book that a reading system follows and the check's HTML reading does not keep: text in
// a language of its own, a paragraph's direction and a cross-reference's link within the book. Each kind
// is counted against the document, whose links to pages lead to `pages`, and every link within the book
// must lead to an id it holds; nothing when they agree, else the sentence naming the first kind that
// differs. Text variables show the name and date of `job`, as they do in the book.
std::expected<void, std::string> compare_book_marks(const layout::model::Document& document,
                                                    const layout::epub::PageTargets& pages,
                                                    std::span<const std::byte> book,
                                                    const layout::compose::CompositionJob& job);

}  // namespace shell
