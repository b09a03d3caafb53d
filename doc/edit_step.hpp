#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc_format/document_state.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/text_edit.hpp"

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

// A table cell of a story: its table's block in the story, its row and column.
struct StepCell {
    std::size_t block = 0;
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    friend bool operator==(const StepCell&, const StepCell&) = default;
};

// A text caret as a step keeps it: in a story's text, or in a cell's text with anchor and head alike.
struct StepCaret {
    std::optional<layout::model::Id> frame;
    layout::model::Id story = 0;
    std::optional<StepCell> cell;
    layout::model::TextPos anchor;
    layout::model::TextPos head;
    friend bool operator==(const StepCaret&, const StepCaret&) = default;
};

// Where a step changed text at the caret: Undo puts the caret back as it stood before the change, Redo
// where the change left it.
struct TextEditCarets {
    StepCaret before;
    StepCaret after;
};

// One step of a document's history: the document after the edit and what undo and redo restore.
struct EditStep {
    Selection selection_before;
    Selection selection_after;
    UndoLabel label;
    doc_format::DocumentState state;
    std::uint64_t cost = 0;                // the state's estimated size when stored or last amended
    std::optional<TextEditCarets> carets;  // none for a step that changed no text at the caret
};

}  // namespace doc
