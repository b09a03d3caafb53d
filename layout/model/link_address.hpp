#pragma once

#include <string_view>

#include "layout/model/item.hpp"

namespace layout::model {

// Whether a web link's address may be written into an export for a reader to follow. Addresses
// that run script or reach the reader's own files ("javascript:", "vbscript:", "data:", "file:")
// are not: a document from anyone can carry them, and a PDF viewer or an e-book reader acts on
// them where the reader clicks. Letter case, and the blanks and control characters browsers skip
// inside a scheme, do not hide one.
bool is_followable_address(std::string_view address);

// A page link always is; a web link when its address is.
bool is_followable(const Link& link);

}  // namespace layout::model
