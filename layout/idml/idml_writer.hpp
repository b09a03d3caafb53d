#pragma once

#include <cstddef>
#include <expected>
#include <vector>

#include "geometry/affine.hpp"
#include "layout/idml/idml_error.hpp"
#include "layout/idml/idml_shown_words.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// The bytes of an IDML package holding the document; only WriteFailed can come back.
// Page numbers but the current one, text variables and cross-references are written as the words they
// show, dated today.
std::expected<std::vector<std::byte>, IdmlError> write_idml(const layout::model::Document& document);
// The same with those words given.
std::expected<std::vector<std::byte>, IdmlError> write_idml(const layout::model::Document& document,
                                                            const ShownWords& shown);

// Where a page of that size stands in its spread: the spread's origin lies on the spine at half the page's
// height, a left page to the left of it, a right page (and every page without facing pages) to the right.
geometry::Affine idml_page_placement(bool left, double width, double height);

// The name a page is written with: its section's prefix and number, else its position from 1.
std::string idml_page_name(const layout::model::Document& document, std::size_t page);

}  // namespace layout::idml
