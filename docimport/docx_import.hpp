#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport {

// A DOCX package's bytes as an import result.
std::expected<ImportParagraphs, ImportError> import_docx(std::vector<std::uint8_t> bytes);

}  // namespace docimport
