#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "doc/edit_step.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/ids.hpp"

namespace doc {

// Edit times are readings of the monotonic clock, which does not jump with the wall clock.
using MonotonicTime = std::chrono::steady_clock::time_point;

using StepCost = std::function<std::uint64_t(const doc_format::DocumentState&)>;

inline constexpr std::uint64_t default_memory_budget = 2'147'483'648;  // 2 GiB

// Typing-like edits of one kind closer together than this fold into one step.
inline constexpr std::chrono::milliseconds merge_window{600};

// Merge keys of the typing-like edits.
inline constexpr std::uint64_t merge_key_typing = 1;
inline constexpr std::uint64_t merge_key_nudge = 2;

// The history of one open document and the edit bookkeeping that the editor and the autosave watch.
// Only the UI thread touches it.
struct DocumentHistory {
    std::deque<EditStep> steps;  // oldest first, never empty
    std::size_t current_step = 0;
    std::optional<std::size_t> saved_step;  // the step matching the file on disk
    std::uint64_t merge_key = 0;
    std::optional<MonotonicTime> merge_time;  // the last typing-like commit, while it may still merge
    StepCost step_cost;
    std::uint64_t memory_budget = default_memory_budget;
    Selection selection;
    std::uint64_t selection_changes = 1;
    std::uint64_t edit_count = 1;
    std::optional<MonotonicTime> first_pending_edit;  // the first edit not yet journalled or saved
    std::optional<MonotonicTime> last_edit;
    std::optional<layout::model::Id> edited_template;

    const doc_format::DocumentState& current_state() const { return steps[current_step].state; }
};

// A history holding the opened or new document as its one, saved step, weighed by document_state_cost
// within the default budget. A document restored from a journal clears `saved_step` afterwards.
DocumentHistory new_document_history(doc_format::DocumentState state, UndoLabel label);

// Whether a commit compares the state with the current one, or takes the caller's word that it differs:
// a caller that changed one record of a shared copy can tell that far quicker than a whole comparison.
enum class StateCheck : std::uint8_t { Compare, KnownChanged };

// Commits an edit. False when the state equals the current one: then only the selection may change.
bool commit_step(DocumentHistory& history, UndoText label, doc_format::DocumentState state,
                 Selection selection, MonotonicTime now, StateCheck check = StateCheck::Compare);

// The same with a label built at run time.
bool commit_labeled_step(DocumentHistory& history, std::string label, doc_format::DocumentState state,
                         Selection selection, MonotonicTime now);

// Commits a typing-like edit that keeps the selection, folding it into the current step when it follows
// the previous one of the same key within the merge window. True when the state changed.
bool commit_or_merge_step(DocumentHistory& history, std::uint64_t key, UndoText label,
                          doc_format::DocumentState state, MonotonicTime now,
                          StateCheck check = StateCheck::Compare);

// Keeps with the current step, which a caret edit has just committed, where the caret stood before and
// after it. A step that typing merged into keeps the caret from before its first edit.
void record_text_edit(DocumentHistory& history, StepCaret before, StepCaret after);

// The bookkeeping of every change of the current step (a commit, undo or redo): the counters, the edit
// times, and template editing ends when the template is gone.
void note_change(DocumentHistory& history, MonotonicTime now);

// The state to show after undo or redo, the selection to restore, and the caret for a step that changed
// text at it.
struct HistoryMove {
    doc_format::DocumentState state;
    Selection selection;
    std::optional<StepCaret> caret;
};

// None at the start of the history; either way the typing merge window closes.
std::optional<HistoryMove> undo_step(DocumentHistory& history);
// None at the end of the history; either way the typing merge window closes.
std::optional<HistoryMove> redo_step(DocumentHistory& history);

// Unsaved whenever the current step is not the one on disk.
inline bool has_unsaved_changes(const DocumentHistory& history) {
    return history.saved_step != history.current_step;
}

}  // namespace doc
