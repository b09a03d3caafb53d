#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "doc/edit_step.hpp"
#include "doc/history.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

struct DocumentTab;
struct TextCaret;
struct CellSelection;

// An undo label: a catalogue text, or one built at run time (the assistant's edits).
using EditLabel = std::variant<doc::UndoText, std::string>;

// Why an edit changed nothing. A message is shown as a toast; without one the edit ends silently.
struct EditRefusal {
    std::optional<std::string> message;
};
using EditResult = std::expected<void, EditRefusal>;

// The learn-checklist tasks an edit may tick.
inline constexpr std::string_view learn_text = "text";
inline constexpr std::string_view learn_picture = "picture";
inline constexpr std::string_view learn_colour = "colour";
inline constexpr std::string_view learn_export = "export";

// Every edit that is not typed at the caret: changes a copy of the current step's state and commits it
// with the surviving selection. True when a step was added. When it changed the text of the story the
// caret stands in, and only that story's, Undo and Redo put the caret back as it stood before and after.
bool object_edit(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                 const std::function<EditResult(doc_format::DocumentState&)>& change,
                 std::optional<std::string_view> learn = std::nullopt);

// As object_edit, for edits that choose what is selected after them: the change may set `selection`
// (ids the new state lacks are dropped); left unset, the surviving selection is recorded.
bool object_edit_selecting(
    Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
    const std::function<EditResult(doc_format::DocumentState&,
                                   std::optional<std::vector<layout::model::Id>>&)>& change,
    std::optional<std::string_view> learn = std::nullopt);

// As object_edit, for an edit of a story's text away from the caret (find's Change All, the story editor,
// the assistant's text): when it changed one story's text, Undo puts the caret back at `caret` if it stood
// in that story, else where the change starts, and Redo where the change ends.
bool story_text_edit(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                     const std::function<EditResult(doc_format::DocumentState&)>& change,
                     const std::optional<TextCaret>& caret);

// How a caret edit commits: typing without a line break merges into the typing before it.
enum class CaretCommit : std::uint8_t { MergeTyping, NewStep };

// Commits the copy an edit of text made, changed when `edited`, as `commit` says; a new step ends the
// typing run even when nothing changed. True when the history took it.
bool commit_caret_step(doc::DocumentHistory& history, doc::UndoText label, CaretCommit commit,
                       doc_format::DocumentState copy, doc::MonotonicTime now, bool edited);

// Text inserted or split at the caret: `change` gets the caret's story in a copy of the current state
// with the selected range already deleted and the position there, and returns the position after what
// it inserted. True when the state changed.
bool caret_edit(
    Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label, CaretCommit commit,
    const std::function<layout::model::TextPos(layout::model::Story&, layout::model::TextPos)>& change);

// After a text edit at the caret has committed: a new step refreshes the canvas and ticks the text task,
// an unchanged one only redraws the caret.
void after_caret_commit(Editor& editor, bool changed, gui::Window& window, EditorContext& cx);

// Keeps with the step a caret edit has just committed the caret before and after it, for Undo and Redo to
// put back.
void record_caret_edit(DocumentTab& tab, const TextCaret& before, const TextCaret& after);
// The same for an edit of the selected table cell's text: its caret and selection before, its caret at
// `after`.
void record_cell_edit(DocumentTab& tab, const CellSelection& before, layout::model::TextPos after);

// The selection without the ids the document no longer has, in order.
std::vector<layout::model::Id> surviving_selection(const std::vector<layout::model::Id>& selection,
                                                   const layout::model::Document& document);

// Ticks a task of the learn checklist of the built-in sample the current document came from.
void mark_learned(Editor& editor, std::string_view task, gui::App& app);

}  // namespace quirel_app::editor
