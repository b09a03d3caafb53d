#pragma once

#include <string>
#include <string_view>

namespace layout::epub {

// One character of document text for XHTML; control characters and noncharacters are dropped.
void escape_epub_char(std::string& out, char32_t cp);
// Element content: line feeds and line separators become line breaks.
std::string escape_epub_text(std::string_view text);
// Attribute values and metadata: line breaks become spaces.
std::string escape_epub_attr(std::string_view text);

}  // namespace layout::epub
