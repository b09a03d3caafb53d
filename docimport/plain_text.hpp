#pragma once

#include <expected>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// One paragraph per line and a page break per form feed, every paragraph in the given style.
std::expected<ImportParagraphs, ImportError> import_plain_text(std::string_view text, ImportStyle style);

}  // namespace docimport
