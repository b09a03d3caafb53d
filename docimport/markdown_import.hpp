#pragma once

#include <expected>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// Markdown (CommonMark with pipe tables and strikethrough) to paragraphs and tables; the
// first level-1 heading gives the title. Fails only with ImportError::TooLarge.
std::expected<ImportParagraphs, ImportError> import_markdown(std::string_view text);

}  // namespace docimport
