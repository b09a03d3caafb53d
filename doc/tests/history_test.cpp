#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/history.hpp"
#include "layout/model/document.hpp"
#include "texts/areas/undo.hpp"
#include "texts/language.hpp"

namespace doc {
namespace {

namespace model = layout::model;
using namespace std::chrono_literals;
using doc_format::DocumentState;

constexpr UndoText move_label = &texts::UndoTexts::undo_move;
const MonotonicTime t0 = MonotonicTime{} + 1000s;

// Every edit of these tests is told apart by the document's id counter.
DocumentState with_next_id(const DocumentState& from, std::uint64_t next_id) {
    DocumentState state = doc_format::clone_document_state(from);
    state.layout.next_id = next_id;
    return state;
}

// A history and the edits made to it.
struct Editing {
    Editing() : history(new_document_history(doc_format::document_from_layout({}), move_label)) {}

    DocumentState edit() { return with_next_id(history.current_state(), ++counter); }
    bool commit(Selection selection, MonotonicTime now = t0) {
        return commit_step(history, move_label, edit(), std::move(selection), now);
    }
    bool type(MonotonicTime now, std::uint64_t key = merge_key_typing) {
        return commit_or_merge_step(history, key, move_label, edit(), now);
    }
    std::uint64_t current_id() const { return history.current_state().layout.next_id; }

    DocumentHistory history;
    std::uint64_t counter = 100;
};

class HistoryTest : public ::testing::Test, public Editing {};

TEST_F(HistoryTest, StartsWithOneSavedStep) {
    EXPECT_EQ(history.steps.size(), 1u);
    EXPECT_EQ(history.current_step, 0u);
    EXPECT_EQ(history.saved_step, 0u);
    EXPECT_EQ(history.selection_changes, 1u);
    EXPECT_EQ(history.edit_count, 1u);
    EXPECT_EQ(history.steps.front().cost, 0u);
    EXPECT_FALSE(has_unsaved_changes(history));
}

TEST_F(HistoryTest, UnchangedStateOnlyMovesTheSelection) {
    DocumentState same = doc_format::clone_document_state(history.current_state());
    EXPECT_FALSE(commit_step(history, move_label, std::move(same), {}, t0));
    EXPECT_EQ(history.selection_changes, 1u);

    same = doc_format::clone_document_state(history.current_state());
    EXPECT_FALSE(commit_labeled_step(history, "Assistant edit", std::move(same), {7, 3}, t0));
    EXPECT_EQ(history.selection, (Selection{7, 3}));
    EXPECT_EQ(history.selection_changes, 2u);
    EXPECT_EQ(history.steps.size(), 1u);
    EXPECT_EQ(history.edit_count, 1u);
    EXPECT_FALSE(history.first_pending_edit);
    EXPECT_FALSE(history.last_edit);

    // Same elements in another order count as another selection.
    same = doc_format::clone_document_state(history.current_state());
    EXPECT_FALSE(commit_step(history, move_label, std::move(same), {3, 7}, t0));
    EXPECT_EQ(history.selection_changes, 3u);
}

TEST_F(HistoryTest, ChangedStateAddsAStepWithBothSelections) {
    history.selection = {1};
    ASSERT_TRUE(commit({2, 3}, t0));
    ASSERT_TRUE(commit_labeled_step(history, "Rename “Cover”", edit(), {4}, t0 + 5s));

    ASSERT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.current_step, 2u);
    EXPECT_EQ(history.steps[1].selection_before, (Selection{1}));
    EXPECT_EQ(history.steps[1].selection_after, (Selection{2, 3}));
    EXPECT_EQ(history.steps[2].selection_before, (Selection{2, 3}));
    EXPECT_EQ(history.selection, (Selection{4}));
    EXPECT_EQ(history.steps[2].label.text(), "Rename “Cover”");
    EXPECT_EQ(history.steps[2].cost, history.step_cost(history.steps[2].state));
    EXPECT_EQ(history.selection_changes, 3u);
    EXPECT_EQ(history.edit_count, 3u);
    EXPECT_EQ(history.first_pending_edit, t0);
    EXPECT_EQ(history.last_edit, t0 + 5s);
    EXPECT_TRUE(has_unsaved_changes(history));
}

TEST_F(HistoryTest, CatalogueLabelsFollowTheInterfaceLanguage) {
    ASSERT_TRUE(commit({}));
    EXPECT_EQ(history.steps[1].label.text(), "Move");
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(history.steps[1].label.text(), "Verschieben");
    texts::set_ui_language(texts::Language::English);
}

TEST_F(HistoryTest, UndoAndRedoWalkTheStepsAndStopAtTheEnds) {
    history.selection = {1};
    ASSERT_TRUE(commit({2}));
    const std::uint64_t first_edit = current_id();
    ASSERT_TRUE(commit({3}));
    const std::uint64_t second_edit = current_id();

    auto back = undo_step(history);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selection, (Selection{2}));
    EXPECT_EQ(back->state.layout.next_id, first_edit);
    back = undo_step(history);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selection, (Selection{1}));
    EXPECT_FALSE(has_unsaved_changes(history));
    EXPECT_FALSE(undo_step(history));

    ASSERT_TRUE(redo_step(history));
    auto forward = redo_step(history);
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->selection, (Selection{3}));
    EXPECT_EQ(forward->state.layout.next_id, second_edit);
    EXPECT_FALSE(redo_step(history));
    EXPECT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.saved_step, 0u);
}

TEST_F(HistoryTest, CommitAfterUndoDropsTheRedoStepsAndASavedStepAmongThem) {
    ASSERT_TRUE(commit({}));
    ASSERT_TRUE(commit({}));
    history.saved_step = 2;
    ASSERT_TRUE(undo_step(history));
    ASSERT_TRUE(commit({}));

    EXPECT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.current_step, 2u);
    EXPECT_FALSE(history.saved_step);
    ASSERT_TRUE(undo_step(history));
    ASSERT_TRUE(redo_step(history));
    EXPECT_TRUE(has_unsaved_changes(history));
}

TEST_F(HistoryTest, TypingWithinTheWindowFoldsIntoOneStep) {
    ASSERT_TRUE(type(t0));  // the first typing after opening is a step of its own
    ASSERT_TRUE(type(t0 + 10ms));
    EXPECT_EQ(history.steps.size(), 2u);

    MonotonicTime now = t0 + 10ms;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(type(now += 500ms));
    EXPECT_EQ(history.steps.size(), 2u);
    EXPECT_EQ(current_id(), counter);
    EXPECT_EQ(history.merge_time, now);
    EXPECT_EQ(history.edit_count, 13u);
    EXPECT_EQ(history.selection_changes, 13u);

    // A clock reading that went backwards still merges.
    ASSERT_TRUE(type(now - 5s));
    EXPECT_EQ(history.steps.size(), 2u);
}

// What comes between two typing commits 0.5 s apart, and whether the second one starts a step.
TEST_F(HistoryTest, WhatEndsATypingRun) {
    struct Case {
        const char* what;
        std::chrono::milliseconds gap;
        std::uint64_t key;
        void (*between)(Editing&);
        bool new_step;
    };
    const Case cases[] = {
        {"nothing", 500ms, merge_key_typing, [](Editing&) {}, false},
        {"just inside the window", 599ms, merge_key_typing, [](Editing&) {}, false},
        {"a pause", 600ms, merge_key_typing, [](Editing&) {}, true},
        {"another key", 500ms, merge_key_nudge, [](Editing&) {}, true},
        {"another commit", 500ms, merge_key_typing, [](Editing& t) { ASSERT_TRUE(t.commit({})); }, true},
        {"a selection change", 500ms, merge_key_typing,
         [](Editing& t) {
             auto same = doc_format::clone_document_state(t.history.current_state());
             ASSERT_FALSE(commit_step(t.history, move_label, std::move(same), {9}, t0));
         },
         false},
        {"undo and redo", 500ms, merge_key_typing,
         [](Editing& t) {
             ASSERT_TRUE(undo_step(t.history));
             ASSERT_TRUE(redo_step(t.history));
         },
         true},
        {"a refused redo", 500ms, merge_key_typing, [](Editing& t) { ASSERT_FALSE(redo_step(t.history)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing t;
        ASSERT_TRUE(t.commit({}));
        ASSERT_TRUE(t.type(t0));
        const std::size_t steps = t.history.steps.size();
        c.between(t);
        const std::size_t before = t.history.steps.size();
        ASSERT_TRUE(t.type(t0 + c.gap, c.key));
        EXPECT_EQ(t.history.steps.size(), before + (c.new_step ? 1 : 0));
        EXPECT_GE(t.history.steps.size(), steps);
    }
}

TEST_F(HistoryTest, TypingAfterUndoStartsANewStep) {
    ASSERT_TRUE(commit({}));
    ASSERT_TRUE(commit({}));
    ASSERT_TRUE(undo_step(history));
    history.merge_time = t0;  // even a still-open window does not merge into a step with redo after it
    history.merge_key = merge_key_typing;
    ASSERT_TRUE(type(t0 + 100ms));
    EXPECT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.current_step, 2u);
}

TEST_F(HistoryTest, TypingKeepsTheSelectionAndIgnoresUnchangedStates) {
    history.selection = {5};
    ASSERT_TRUE(type(t0));
    EXPECT_EQ(history.steps[1].selection_before, (Selection{5}));
    EXPECT_EQ(history.steps[1].selection_after, (Selection{5}));

    const auto merge_time = history.merge_time;
    const auto changes = history.selection_changes;
    auto same = doc_format::clone_document_state(history.current_state());
    EXPECT_FALSE(commit_or_merge_step(history, merge_key_nudge, move_label, std::move(same), t0 + 1s));
    EXPECT_EQ(history.merge_key, merge_key_typing);
    EXPECT_EQ(history.merge_time, merge_time);
    EXPECT_EQ(history.selection_changes, changes);
}

TEST_F(HistoryTest, MergingIntoTheSavedStepLeavesTheDocumentUnsaved) {
    ASSERT_TRUE(type(t0));
    ASSERT_TRUE(type(t0 + 100ms));
    history.saved_step = history.current_step;
    ASSERT_FALSE(has_unsaved_changes(history));
    ASSERT_TRUE(type(t0 + 200ms));
    EXPECT_EQ(history.current_step, 1u);
    EXPECT_FALSE(history.saved_step);
    EXPECT_TRUE(has_unsaved_changes(history));
}

TEST_F(HistoryTest, BudgetDropsTheOldestStepsButNeverTheCurrentOne) {
    history.step_cost = [](const DocumentState&) -> std::uint64_t { return 10; };
    history.memory_budget = 1000;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(commit({}));
    history.saved_step = 2;
    ASSERT_EQ(history.steps.size(), 6u);  // step 0 costs nothing: it was stored before any cost

    history.memory_budget = 30;
    ASSERT_TRUE(commit({}));  // 60 over 7 steps: the three oldest go, the saved one with them
    EXPECT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.current_step, 2u);
    EXPECT_FALSE(history.saved_step);
    EXPECT_EQ(current_id(), counter);

    history.saved_step = 1;
    ASSERT_TRUE(commit({}));
    EXPECT_EQ(history.steps.size(), 3u);
    EXPECT_EQ(history.saved_step, 0u);

    // Undo and redo leave the steps alone, whatever the budget.
    history.memory_budget = 0;
    ASSERT_TRUE(undo_step(history));
    ASSERT_TRUE(undo_step(history));
    EXPECT_EQ(history.steps.size(), 3u);

    // With the current step first nothing can go: the history is over budget until it moves on.
    ASSERT_TRUE(commit({}));
    EXPECT_EQ(history.steps.size(), 1u);
    EXPECT_EQ(history.current_step, 0u);
    EXPECT_EQ(current_id(), counter);
    EXPECT_FALSE(undo_step(history));
}

TEST_F(HistoryTest, MergedTypingIsWeighedAgain) {
    history.step_cost = [](const DocumentState& state) { return state.layout.next_id; };
    ASSERT_TRUE(type(t0));
    ASSERT_TRUE(type(t0 + 100ms));
    EXPECT_EQ(history.steps.back().cost, counter);
}

TEST_F(HistoryTest, DeletingTheEditedTemplateEndsItsEditing) {
    DocumentState with_template = edit();
    with_template.layout.masters.push_back([] {
        model::Master master;
        master.id = 42;
        return master;
    }());
    ASSERT_TRUE(commit_step(history, move_label, std::move(with_template), {}, t0));
    history.edited_template = 42;

    ASSERT_TRUE(commit({}));
    EXPECT_EQ(history.edited_template, 42u);

    DocumentState without = edit();
    without.layout.masters.clear();
    ASSERT_TRUE(commit_or_merge_step(history, merge_key_typing, move_label, std::move(without), t0));
    EXPECT_FALSE(history.edited_template);
}

TEST_F(HistoryTest, PicturesNoFrameShowsLeaveWithTheStep) {
    model::PictureAsset picture;
    picture.id = 7;
    DocumentState state = edit();
    state.layout.assets.push_back(picture);
    ASSERT_TRUE(commit_step(history, move_label, std::move(state), {}, t0));
    EXPECT_TRUE(history.current_state().layout.assets.empty());

    // The opened document keeps what it came with, so undo gives it back unchanged.
    DocumentState opened = edit();
    opened.layout.assets.push_back(picture);
    history = new_document_history(std::move(opened), move_label);
    ASSERT_TRUE(commit({}));
    EXPECT_TRUE(history.current_state().layout.assets.empty());
    EXPECT_EQ(undo_step(history)->state.layout.assets.size(), 1u);
}

}  // namespace
}  // namespace doc
