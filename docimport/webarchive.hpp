#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// The page of a web archive with the archive's pictures put in as data URIs; the HTML text
// that the HTML importer then reads.
std::expected<std::string, ImportError> webarchive_page(std::string_view bytes);

// Imports a web archive as the HTML page it holds.
std::expected<ImportParagraphs, ImportError> import_webarchive(std::string_view bytes);

}  // namespace docimport
