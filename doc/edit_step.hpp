#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc_format/document_state.hpp"
#include "layout/model/ids.hpp"

// Declared only: most of the editor includes this, and the labels gain a message with every new step.
namespace texts {
struct UndoTexts;
}

namespace doc {

// The selected items, in the order they were selected.
using Selection = std::vector<layout::model::Id>;

// An undo label, named by its field so that it follows the interface language.
using UndoText = std::string_view texts::UndoTexts::*;

// What the Undo and Redo commands and the history list show for a step: a catalogue text, or a text
// built at run time (the assistant tools name their edits themselves).
class UndoLabel {
  public:
    UndoLabel(UndoText text) : text_(text) {}  // NOLINT: implicit by design
    explicit UndoLabel(std::string owned) : text_(std::move(owned)) {}

    // The label in the current interface language.
    std::string_view text() const;

    friend bool operator==(const UndoLabel&, const UndoLabel&) = default;

  private:
    std::variant<UndoText, std::string> text_;
};

// One step of a document's history: the document after the edit and what undo and redo restore.
struct EditStep {
    Selection selection_before;
    Selection selection_after;
    UndoLabel label;
    doc_format::DocumentState state;
    std::uint64_t cost = 0;  // the state's estimated size when stored or last amended
};

}  // namespace doc
