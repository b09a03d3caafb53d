#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport {

// An ODT package's bytes as an import result.
std::expected<ImportParagraphs, ImportError> import_odt(std::vector<std::uint8_t> bytes);

// The title that "meta.xml" states.
std::optional<std::string> read_odt_title(std::string_view meta_text);

}  // namespace docimport
