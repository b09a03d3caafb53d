#pragma once

#include <expected>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// Markdown (CommonMark with pipe tables and strikethrough) to paragraphs and tables; the
// first level-1 heading gives the title. A table written as raw HTML comes in as the HTML reader reads it;
// other HTML blocks are left out. Fails only with ImportError::TooLarge.
std::expected<ImportParagraphs, ImportError> import_markdown(std::string_view text);

}  // namespace docimport
