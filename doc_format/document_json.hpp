#pragma once

#include <expected>
#include <string>

#include "base/json_value.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/document.hpp"

namespace doc_format {

// The "layout" value of a document's content.
std::expected<base::json::Value, WriteError> document_to_json(const layout::model::Document& document);

// The same value appended to `out` as compact JSON, without building the tree; `out` is left as it was
// on failure.
std::expected<void, WriteError> write_document_json(const layout::model::Document& document,
                                                    std::string& out);

}  // namespace doc_format
