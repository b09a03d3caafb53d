#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "docimport/encoding_labels.hpp"
#include "docimport/import_result.hpp"

namespace docimport {

// An HTML document's bytes to paragraphs, tables and pictures given as data URLs. Fails only
// with ImportError::TooLarge.
std::expected<ImportParagraphs, ImportError> import_html(std::string_view bytes);

// The same for text already decoded to UTF-8.
std::expected<ImportParagraphs, ImportError> import_html_text(std::string_view text);

// The charset label written in the first 4096 bytes ("charset=" anywhere), lowercased.
std::optional<std::string> html_charset_label(std::string_view bytes);

// The document's bytes as UTF-8, by its byte-order mark, its charset label or detection.
std::string decode_html_bytes(std::string_view bytes);

}  // namespace docimport
