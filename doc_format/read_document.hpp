#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "doc_format/chunk_map.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/document.hpp"

namespace doc_format {

// Reads a document record from its JSON value; the error is the reading error's sentence, without a
// position. Nothing is checked against the limits here.
std::expected<layout::model::Document, std::string> document_from_json_value(const base::json::Value& value);

// Reads the content root of an unpacked document file, attaching each picture's bytes from `chunks`,
// and checks the document; the error is the text to show.
std::expected<DocumentState, std::string> read_content(const base::json::Value& content,
                                                       const ChunkMap& chunks);

// Reads the content root from its JSON text: what parsing the text and reading the parsed root gives,
// failing with the parse error's sentence and position when the text is not JSON. The pages and
// stories are read one at a time as they are parsed, so the whole tree of the text is never held.
std::expected<DocumentState, std::string> read_content_text(std::string_view text, const ChunkMap& chunks);

}  // namespace doc_format
