#include "doc/history.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/fatal.hpp"
#include "doc/state_cost.hpp"
#include "layout/model/item_lookup.hpp"

namespace doc {
namespace {

using doc_format::DocumentState;

std::uint64_t summed_cost(const DocumentHistory& history) {
    return std::accumulate(history.steps.begin(), history.steps.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const EditStep& step) { return sum + step.cost; });
}

std::uint64_t cost_of(const DocumentHistory& history, const DocumentState& state) {
    return history.step_cost ? history.step_cost(state) : 0;
}

// Pictures that no frame shows any more leave with the step that stopped showing them; earlier steps
// keep theirs, so undo brings them back.
void drop_unused_pictures(DocumentState& state) {
    if (!state.layout.assets.empty()) layout::model::prune_unused_assets(state.layout);
}

bool drop_oldest_step(DocumentHistory& history) {
    if (history.current_step == 0) return false;
    history.steps.pop_front();
    --history.current_step;
    if (history.saved_step) {
        history.saved_step = *history.saved_step == 0 ? std::nullopt : std::optional(*history.saved_step - 1);
    }
    return true;
}

void trim_history(DocumentHistory& history) {
    std::uint64_t sum = summed_cost(history);
    while (sum > history.memory_budget) {
        const std::uint64_t oldest = history.steps.front().cost;
        if (!drop_oldest_step(history)) return;
        sum -= oldest;
    }
}

void push_step(DocumentHistory& history, UndoLabel label, DocumentState state, Selection before,
               Selection after) {
    history.steps.erase(history.steps.begin() + static_cast<std::ptrdiff_t>(history.current_step) + 1,
                        history.steps.end());
    if (history.saved_step && *history.saved_step > history.current_step) history.saved_step.reset();
    const std::uint64_t cost = cost_of(history, state);
    history.steps.push_back(EditStep{std::move(before), std::move(after), std::move(label), std::move(state),
                                     cost, std::nullopt});
    history.current_step = history.steps.size() - 1;
    trim_history(history);
}

void replace_current_step(DocumentHistory& history, DocumentState state, Selection after) {
    if (history.current_step == 0) base::fatal("the history never amends its first step");
    EditStep& step = history.steps[history.current_step];
    step.cost = cost_of(history, state);
    step.state = std::move(state);
    step.selection_after = std::move(after);
    if (history.saved_step == history.current_step) history.saved_step.reset();
    trim_history(history);
}

bool unchanged(const DocumentHistory& history, const DocumentState& state, StateCheck check) {
    return check == StateCheck::Compare && doc_format::eq_document(state, history.current_state());
}

bool commit(DocumentHistory& history, UndoLabel label, DocumentState state, Selection selection,
            MonotonicTime now, StateCheck check) {
    if (unchanged(history, state, check)) {
        if (selection != history.selection) {
            history.selection = std::move(selection);
            ++history.selection_changes;
        }
        return false;
    }
    drop_unused_pictures(state);
    Selection before = std::exchange(history.selection, selection);
    history.merge_time.reset();
    push_step(history, std::move(label), std::move(state), std::move(before), std::move(selection));
    note_change(history, now);
    return true;
}

}  // namespace

void record_text_edit(DocumentHistory& history, StepCaret before, StepCaret after) {
    std::optional<TextEditCarets>& carets = history.steps[history.current_step].carets;
    if (carets)
        carets->after = std::move(after);
    else
        carets = TextEditCarets{std::move(before), std::move(after)};
}

void note_change(DocumentHistory& history, MonotonicTime now) {
    ++history.selection_changes;
    ++history.edit_count;
    if (!history.first_pending_edit) history.first_pending_edit = now;
    history.last_edit = now;
    if (history.edited_template) {
        const auto& masters = history.current_state().layout.masters;
        const bool exists = std::any_of(masters.begin(), masters.end(), [&](const layout::model::Master& m) {
            return m.id == *history.edited_template;
        });
        if (!exists) history.edited_template.reset();
    }
}

DocumentHistory new_document_history(DocumentState state, UndoLabel label) {
    DocumentHistory history;
    history.steps.push_back(EditStep{{}, {}, std::move(label), std::move(state), 0, std::nullopt});
    history.saved_step = 0;
    history.step_cost = remembering_document_state_cost();
    // Weighed once now, so that the first edit weighs only what it changed, not the whole document.
    (void)history.step_cost(history.steps.front().state);
    return history;
}

bool commit_step(DocumentHistory& history, UndoText label, DocumentState state, Selection selection,
                 MonotonicTime now, StateCheck check) {
    return commit(history, label, std::move(state), std::move(selection), now, check);
}

bool commit_labeled_step(DocumentHistory& history, std::string label, DocumentState state,
                         Selection selection, MonotonicTime now) {
    return commit(history, UndoLabel(std::move(label)), std::move(state), std::move(selection), now,
                  StateCheck::Compare);
}

bool commit_or_merge_step(DocumentHistory& history, std::uint64_t key, UndoText label, DocumentState state,
                          MonotonicTime now, StateCheck check) {
    if (unchanged(history, state, check)) return false;
    drop_unused_pictures(state);
    // A reading earlier than the last one (the clock went backwards) merges too.
    const bool merge = history.current_step + 1 == history.steps.size() && history.current_step != 0 &&
                       history.merge_time && key == history.merge_key &&
                       now - *history.merge_time < merge_window;
    if (merge) {
        replace_current_step(history, std::move(state), history.selection);
    } else {
        push_step(history, label, std::move(state), history.selection, history.selection);
    }
    history.merge_key = key;
    history.merge_time = now;
    note_change(history, now);
    return true;
}

std::optional<HistoryMove> undo_step(DocumentHistory& history) {
    history.merge_time.reset();
    if (history.current_step == 0) return std::nullopt;
    const EditStep& undone = history.steps[history.current_step];
    Selection selection = undone.selection_before;
    std::optional<StepCaret> caret;
    if (undone.carets) caret = undone.carets->before;
    --history.current_step;
    return HistoryMove{doc_format::clone_document_state(history.current_state()), std::move(selection),
                       std::move(caret)};
}

std::optional<HistoryMove> redo_step(DocumentHistory& history) {
    history.merge_time.reset();
    if (history.current_step + 1 >= history.steps.size()) return std::nullopt;
    ++history.current_step;
    const EditStep& step = history.steps[history.current_step];
    std::optional<StepCaret> caret;
    if (step.carets) caret = step.carets->after;
    return HistoryMove{doc_format::clone_document_state(step.state), step.selection_after, std::move(caret)};
}

}  // namespace doc
