#pragma once

#include <expected>
#include <string>

#include "layout/model/document.hpp"

namespace layout::epub {

// Writes the document as a book in memory with a fixed title and time: nothing, or the failure sentence.
std::expected<void, std::string> check_epub_export(const layout::model::Document& document);

}  // namespace layout::epub
