#pragma once

#include <expected>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// An RTF file's bytes (the caller has checked the "{\rtf" start) as an import result; the only
// failure is ImportError::TooLarge.
std::expected<ImportParagraphs, ImportError> import_rtf(std::string_view bytes);

}  // namespace docimport
