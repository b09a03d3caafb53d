#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/epub/epub_page_targets.hpp"
#include "layout/model/document.hpp"

namespace layout::epub {

struct EpubOptions {
    std::string title;     // used when the document's own title is blank
    std::string modified;  // for example 2026-01-01T00:00:00Z
    // The name and date the pages show, which the book's text variables show too; none: today's date
    // and no name.
    std::optional<layout::compose::CompositionJob> job = std::nullopt;
};

// The bytes of an EPUB 3 book of the document, or the text of what failed. Links to pages lead to
// `pages`.
std::expected<std::vector<std::byte>, std::string> write_epub(const layout::model::Document& document,
                                                              const EpubOptions& options,
                                                              const PageTargets& pages);
// The same finding the pages' targets.
std::expected<std::vector<std::byte>, std::string> write_epub(const layout::model::Document& document,
                                                              const EpubOptions& options);

// The same identifier for the same title, author and story count.
std::string epub_book_identifier(const layout::model::Document& document);

// A language tag in BCP 47 form: "en-US" for "en_US", "en" when nothing usable remains.
std::string epub_language_tag(std::string_view language);

}  // namespace layout::epub
