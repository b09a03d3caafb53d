#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::epub {

// Writes the document as a book in memory with a fixed title and time: its bytes, for reading back, or
// the failure sentence.
std::expected<std::vector<std::byte>, std::string> check_epub_export(const layout::model::Document& document);

}  // namespace layout::epub
