#include "quirel_app/editor/commit.hpp"

#include <algorithm>
#include <utility>

#include "base/part_times.hpp"
#include "doc/history.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/story_change.hpp"
#include "shell/active_guide.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Id;

// Whether the stories are equal. An edit at the caret changes the blocks from the caret's paragraph on, so
// they are compared from there first and a typed letter is told apart without walking the story before it.
bool same_story_from(const layout::model::Story& a, const layout::model::Story& b, std::size_t from) {
    if (a.id != b.id || a.blocks.size() != b.blocks.size() || a.frames != b.frames || a.extra != b.extra)
        return false;
    from = std::min(from, a.blocks.size());
    const auto split = static_cast<std::ptrdiff_t>(from);
    return std::equal(a.blocks.begin() + split, a.blocks.end(), b.blocks.begin() + split) &&
           std::equal(a.blocks.begin(), a.blocks.begin() + split, b.blocks.begin());
}

}  // namespace

std::vector<Id> surviving_selection(const std::vector<Id>& selection,
                                    const layout::model::Document& document) {
    std::vector<Id> kept;
    kept.reserve(selection.size());
    for (Id id : selection)
        if (!std::holds_alternative<layout::model::Absent>(layout::model::locate_item(document, id)))
            kept.push_back(id);
    return kept;
}

bool object_edit(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                 const std::function<EditResult(doc_format::DocumentState&)>& change,
                 std::optional<std::string_view> learn) {
    return object_edit_selecting(
        editor, window, cx, std::move(label),
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>&) { return change(state); },
        learn);
}

namespace {

// Which edits keep a caret for Undo and Redo when they change one story's text: any edit when the caret
// stood in that story, and an edit of text away from the caret even when it stood elsewhere or nowhere.
enum class TextCarets : std::uint8_t { WhereTheCaretStood, Always };

// Keeps with the step just committed, when it changed the text of one story, the caret before the edit and
// after it: before, `caret` when it stood in that story, else where the change starts; after, the caret the
// edit left there, else where the change ends.
void record_story_change(DocumentTab& tab, const layout::model::StoryList& before,
                         const std::optional<TextCaret>& caret, TextCarets which) {
    if (!caret && which == TextCarets::WhereTheCaretStood) return;
    const auto change = changed_story_text(before, tab.history().current_state().layout.stories);
    if (!change) return;
    const bool stood_there = caret && caret->story == change->story;
    if (!stood_there && which == TextCarets::WhereTheCaretStood) return;
    const TextCaret from =
        stood_there ? *caret : TextCaret{std::nullopt, change->story, change->start, change->start};
    const TextCaret to = tab.caret && tab.caret->story == change->story
                             ? *tab.caret
                             : TextCaret{from.frame, change->story, change->end, change->end};
    record_caret_edit(tab, from, to);
}

bool commit_object_edit(
    Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
    const std::function<EditResult(doc_format::DocumentState&, std::optional<std::vector<Id>>&)>& change,
    std::optional<std::string_view> learn, const std::optional<TextCaret>& caret, TextCarets which) {
    DocumentTab* tab = editor.current();
    if (!tab) return false;
    doc::DocumentHistory& history = tab->history();
    // The story list shares every story with the state, so keeping it costs a copy of its index.
    const layout::model::StoryList stories_before = history.current_state().layout.stories;
    const std::uint64_t changes_before = history.selection_changes;
    const doc::MonotonicTime now = cx.app().now();
    doc_format::DocumentState copy = doc_format::clone_document_state(history.current_state());
    std::optional<std::vector<Id>> chosen;
    if (auto result = change(copy, chosen); !result) {
        if (result.error().message) ui::show_toast({*result.error().message}, cx.app());
        return false;
    }
    std::vector<Id> selection = surviving_selection(chosen ? *chosen : history.selection, copy.layout);
    const bool added = std::holds_alternative<std::string>(label)
                           ? doc::commit_labeled_step(history, std::get<std::string>(std::move(label)),
                                                      std::move(copy), std::move(selection), now)
                           : doc::commit_step(history, std::get<doc::UndoText>(label), std::move(copy),
                                              std::move(selection), now);
    if (added) record_story_change(*tab, stories_before, caret, which);
    invalidate_step_cache(editor);
    if (added || history.selection_changes != changes_before) canvas_refresh(editor, window, cx);
    if (added) finish_layout_in_slices(editor, window, cx);
    if (added && learn) mark_learned(editor, *learn, cx.app());
    return added;
}

}  // namespace

bool object_edit_selecting(
    Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
    const std::function<EditResult(doc_format::DocumentState&, std::optional<std::vector<Id>>&)>& change,
    std::optional<std::string_view> learn) {
    const DocumentTab* tab = editor.current();
    const std::optional<TextCaret> caret = tab ? tab->caret : std::nullopt;
    return commit_object_edit(editor, window, cx, std::move(label), change, learn, caret,
                              TextCarets::WhereTheCaretStood);
}

bool story_text_edit(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                     const std::function<EditResult(doc_format::DocumentState&)>& change,
                     const std::optional<TextCaret>& caret) {
    return commit_object_edit(
        editor, window, cx, std::move(label),
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>&) { return change(state); },
        std::nullopt, caret, TextCarets::Always);
}

bool commit_caret_step(doc::DocumentHistory& history, doc::UndoText label, CaretCommit commit,
                       doc_format::DocumentState copy, doc::MonotonicTime now, bool edited) {
    if (commit == CaretCommit::MergeTyping)
        return edited && doc::commit_or_merge_step(history, doc::merge_key_typing, label, std::move(copy),
                                                   now, doc::StateCheck::KnownChanged);
    history.merge_time.reset();
    return edited && doc::commit_step(history, label, std::move(copy), history.selection, now,
                                      doc::StateCheck::KnownChanged);
}

bool caret_edit(
    Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label, CaretCommit commit,
    const std::function<layout::model::TextPos(layout::model::Story&, layout::model::TextPos)>& change) {
    const base::PartTimer timer(base::TimedPart::edit);
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return false;
    const TextCaret caret = *tab->caret;
    doc::DocumentHistory& history = tab->history();
    doc_format::DocumentState copy = doc_format::clone_document_state(history.current_state());
    layout::model::Story* story = layout::model::find_story_mut(copy.layout, caret.story);
    if (!story) return false;
    const auto [start, end] = std::minmax(caret.anchor, caret.head, [](const auto& a, const auto& b) {
        return std::pair(a.paragraph, a.offset) < std::pair(b.paragraph, b.offset);
    });
    const layout::model::TextPos at = layout::compose::delete_story_range(story->blocks, start, end);
    const layout::model::TextPos after = change(*story, at);
    const doc::MonotonicTime now = cx.app().now();
    // Only the story differs from the current state, which shares everything else with the copy.
    const layout::model::Story* before =
        layout::model::find_story(history.current_state().layout, caret.story);
    const bool edited = !before || !same_story_from(*story, *before, start.paragraph);
    const bool changed = commit_caret_step(history, label, commit, std::move(copy), now, edited);
    tab->caret = TextCaret{caret.frame, caret.story, after, after};
    if (changed) record_caret_edit(*tab, caret, *tab->caret);
    editor.marked_range.reset();
    editor.caret_shown = true;
    editor.reveal_caret = true;  // the view follows the text being typed, wherever it was scrolled
    after_caret_commit(editor, changed, window, cx);
    return changed;
}

void record_caret_edit(DocumentTab& tab, const TextCaret& before, const TextCaret& after) {
    const auto kept = [](const TextCaret& caret) {
        return doc::StepCaret{caret.frame, caret.story, std::nullopt, caret.anchor, caret.head};
    };
    doc::record_text_edit(tab.history(), kept(before), kept(after));
}

void record_cell_edit(DocumentTab& tab, const CellSelection& before, layout::model::TextPos after) {
    const doc::StepCell at{before.block, before.row, before.column};
    const layout::model::TextPos head = before.text.value_or(layout::model::TextPos{});
    doc::record_text_edit(tab.history(),
                          doc::StepCaret{std::nullopt, before.story, at, before.anchor.value_or(head), head},
                          doc::StepCaret{std::nullopt, before.story, at, after, after});
}

void after_caret_commit(Editor& editor, bool changed, gui::Window& window, EditorContext& cx) {
    if (changed) {
        invalidate_step_cache(editor);
        canvas_refresh(editor, window, cx);
        finish_layout_in_slices(editor, window, cx);
        mark_learned(editor, learn_text, cx.app());
    } else {
        cx.notify();
    }
}

void mark_learned(Editor& editor, std::string_view task, gui::App& app) {
    const DocumentTab* tab = editor.current();
    if (!tab || tab->sample >= layout::samples::sample_ids.size()) return;
    if (!app.has_global<shell::ActiveGuide>()) return;
    const std::string id = "quirel-" + std::string(layout::samples::sample_ids[tab->sample]);
    const auto& guide = app.global<shell::ActiveGuide>().guide;
    if (!guide || guide->id.view() != id || guide->done.contains(shell::SharedText(task))) return;
    app.update_global<shell::ActiveGuide>(
        [&](shell::ActiveGuide& active, gui::App&) { active.guide->done.insert(shell::SharedText(task)); });
    app.refresh_windows();
}

}  // namespace quirel_app::editor
