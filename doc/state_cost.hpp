#pragma once

#include <cstdint>

#include "doc_format/document_state.hpp"

namespace doc {

// A cheap estimate of the bytes a document state holds, counting what grows with the document: text,
// tables and page items. The edit history weighs its steps with it.
std::uint64_t document_state_cost(const doc_format::DocumentState& state);

}  // namespace doc
