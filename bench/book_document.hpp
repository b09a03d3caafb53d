#pragma once

#include <cstddef>

#include "layout/model/document.hpp"

namespace bench {

// The story of the book's text.
inline constexpr layout::model::Id kBookBody = 1;

// A book of `pages` facing pages: a running header with the page number on the page template, the
// novel's text threaded through one frame per page, a chapter heading every 12 paragraphs and a
// footnote every 10.
layout::model::Document book_document(std::size_t pages);

}  // namespace bench
