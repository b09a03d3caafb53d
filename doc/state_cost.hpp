#pragma once

#include <cstdint>
#include <functional>

#include "doc_format/document_state.hpp"

namespace doc {

// A cheap estimate of the bytes a document state holds, counting what grows with the document: text,
// tables and page items. The edit history weighs its steps with it.
std::uint64_t document_state_cost(const doc_format::DocumentState& state);

// The same figure, kept by story from one state to the next, so that a state sharing most of its
// stories' blocks with the one weighed before counts only the blocks it changed.
std::function<std::uint64_t(const doc_format::DocumentState&)> remembering_document_state_cost();

}  // namespace doc
