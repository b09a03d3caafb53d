#pragma once

#include <optional>

#include "doc_format/content.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/document.hpp"

namespace doc_format::fixtures {

// What a round trip wrote first and read back from it.
struct RoundTrip {
    DocumentContent first;
    DocumentState read;
};

// Writes the document, reads it back and writes that again, failing the running test unless the
// document read equals it and the second writing is the first byte for byte, chunks included. None
// when a step could not go on.
std::optional<RoundTrip> round_trip(const layout::model::Document& document);

}  // namespace doc_format::fixtures
