#include <gtest/gtest.h>

#include <future>

#include "gui/tests/settle_until.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/typing.hpp"

namespace quirel_app::editor::sheets {
namespace {

using layout::model::Para;

std::string block_text(const layout::model::Story& story, std::size_t block) {
    return layout::model::paragraph_text(std::get<Para>(story.blocks[block]));
}

// Story 30 with the paragraphs; story 31's table cell holds the cell text.
doc_format::DocumentState find_state(std::vector<std::string> paragraphs, std::string cell = "") {
    auto state = editor::testing::sample_state();
    auto& story = state.layout.stories.make_mut(0).make_mut();
    story.blocks.clear();
    for (const auto& text : paragraphs) story.blocks.push_back(editor::testing::paragraph(text));
    auto& table =
        std::get<layout::model::Table>(state.layout.stories.make_mut(1).make_mut().blocks.make_mut(0));
    table.cells[0].paragraphs = {editor::testing::paragraph(cell)};
    return state;
}

struct FindSheets : editor::testing::EditorFixture {
    gui::Entity<FindSheet> sheet;

    void make_sheet(std::string pattern, std::string replacement = "") {
        auto input = [&](std::string text) {
            return h.app.new_entity<gui_kit::InputState>([&](auto& c) {
                gui_kit::InputState s(c.app());
                s.set_text(text);
                return s;
            });
        };
        auto find = input(std::move(pattern));
        auto change = input(std::move(replacement));
        sheet = h.app.new_entity<FindSheet>([&](auto&) {
            FindSheet s;
            s.editor = editor.downgrade();
            s.find_input = find;
            s.replacement_input = change;
            return s;
        });
    }
    template <typename F>
    void press(F&& command) {
        sheet.update(h.app, [&](FindSheet& s, FindSheetContext& cx) { command(s, h.window(), cx); });
    }
    const FindSheet& state() { return sheet.read(h.app); }
    // Change all, waited for: it replaces off the main thread.
    void change_all() {
        press(change_all_from_sheet);
        ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !state().changing; }));
    }
    // Keeps the background threads busy until `held` is ready: work handed to them waits.
    void hold_background(std::shared_future<void> held) {
        for (int i = 0; i < 8; ++i) h.app.spawn(h.app.background_spawn([held] { held.wait(); })).detach();
        h.app.run_until_idle();
    }
    // Change all pressed on "cat" to "dog" in a new tab, the background held until the promise is kept.
    std::promise<void> press_held_change_all() {
        open(find_state({"cat cat", "a cat"}));
        make_sheet("cat", "dog");
        std::promise<void> let_go;
        hold_background(let_go.get_future().share());
        press(change_all_from_sheet);
        return let_go;
    }
    TextCaret selection(std::uint64_t block, std::uint64_t start, std::uint64_t end) {
        return {std::nullopt, 30, {block, start}, {block, end}};
    }
};

TEST_F(FindSheets, FindWalksTheHitsInOrderAndWraps) {
    open(find_state({"cat one", "a cat", "cat"}));
    make_sheet("cat");
    const TextCaret expected[] = {selection(0, 0, 3), selection(1, 2, 5), selection(2, 0, 3),
                                  selection(0, 0, 3)};
    for (const TextCaret& caret : expected) {
        press(find_from_sheet);
        EXPECT_EQ(tab().caret, caret);
        EXPECT_EQ(state().status, "3 found.");
        EXPECT_EQ(read().tool, Tool{});
    }
    EXPECT_EQ(state().hit_counter, 4u);
}

TEST_F(FindSheets, AHitInATableCellIsCountedButLeavesTheCaret) {
    open(find_state({"cat"}, "cat"));
    make_sheet("cat");
    press(find_from_sheet);
    press(find_from_sheet);
    EXPECT_EQ(tab().caret, selection(0, 0, 3)) << "the cell's hit is stepped over";
    EXPECT_EQ(state().status, "2 found.");
    EXPECT_EQ(state().hit_counter, 2u);
}

TEST_F(FindSheets, TheViewGoesToThePageEachHitIsDrawnOn) {
    // Story 30 threaded from a one-line frame on page 0 to one on page 2: a paragraph a frame.
    auto state = editor::testing::framed_state({"cat", "a cat"});
    auto& d = state.layout;
    auto& first = d.pages.make_mut(0).items.make_mut();
    first.back().bounds = {36, 36, 400, 60};
    layout::model::Item next = first.back();
    next.id = 51;
    d.pages.make_mut(2).items.make_mut().push_back(next);
    d.stories.make_mut(0).make_mut().frames.push_back(next.id);
    open(std::move(state));
    make_sheet("cat");
    press(find_from_sheet);
    press(find_from_sheet);
    EXPECT_EQ(tab().caret, selection(1, 2, 5));
    EXPECT_EQ(log->shown_pages, (std::vector<std::size_t>{0, 2}));
}

TEST_F(FindSheets, StatusLinesForBadPatternsAndMisses) {
    struct Case {
        const char* pattern;
        bool regular_expression;
        std::optional<std::string> status;
        std::uint64_t counter;
    } cases[] = {
        {"[", true, "The pattern is not valid.", 0},
        {"[", false, "1 found.", 1},
        {"dog", false, "Not found.", 0},
        {"", false, "Not found.", 0},
    };
    open(find_state({"a [cat]"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        make_sheet(c.pattern);
        sheet.update(h.app,
                     [&](FindSheet& s, FindSheetContext&) { s.regular_expression = c.regular_expression; });
        press(find_from_sheet);
        EXPECT_EQ(state().status, c.status);
        EXPECT_EQ(state().hit_counter, c.counter);
    }
}

TEST_F(FindSheets, WithoutADocumentFindFindsNothing) {
    make_sheet("cat");
    press(find_from_sheet);
    EXPECT_EQ(state().status, "Not found.");
}

TEST_F(FindSheets, ChangeReplacesTheSelectedHitAndFindsTheNextByCount) {
    open(find_state({"A1 x", "B1 x", "C1 x"}));
    make_sheet("[ABC]1", "done");
    sheet.update(h.app, [&](FindSheet& s, FindSheetContext&) { s.regular_expression = true; });
    press(find_from_sheet);
    const std::size_t steps = tab().history().steps.size();
    press(change_from_sheet);
    const auto* story = layout::model::find_story(tab().history().current_state().layout, 30);
    EXPECT_EQ(block_text(*story, 0), "done x");
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    EXPECT_EQ(tab().caret, selection(2, 0, 2)) << "counter 1 of the two left is C";
    EXPECT_EQ(state().status, "2 found.");

    // An empty selection changes nothing and only finds.
    tab().caret = selection(1, 1, 1);
    press(change_from_sheet);
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    EXPECT_EQ(tab().caret, selection(1, 0, 2));
}

TEST_F(FindSheets, AShortChangeRightAfterTypingIsAStepOfItsOwn) {
    open(find_state({"A1 x"}));
    tab().caret = selection(0, 4, 4);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { text::insert_text_at_caret(e, "y", w, cx); });
    make_sheet("A1", "d");
    press(find_from_sheet);
    const std::size_t steps = tab().history().steps.size();
    press(change_from_sheet);
    const auto* story = layout::model::find_story(tab().history().current_state().layout, 30);
    EXPECT_EQ(block_text(*story, 0), "d xy");
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    // Undo takes back the change alone, the typing before it stays.
    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 0), "A1 xy");
}

TEST_F(FindSheets, ChangeAllCountsAndAddsNoStepForNoMatch) {
    open(find_state({"cat cat", "a cat"}));
    struct Case {
        const char* pattern;
        bool regular_expression;
        const char* status;
        std::size_t added;
    } cases[] = {
        {"a cat", false, "1 change.", 1},
        {"cat", false, "2 changes.", 1},
        {"cat", false, "0 changes.", 0},
        {"(", true, "The pattern is not valid.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        make_sheet(c.pattern, "dog");
        sheet.update(h.app,
                     [&](FindSheet& s, FindSheetContext&) { s.regular_expression = c.regular_expression; });
        tab().caret = selection(0, 0, 1);
        const std::size_t steps = tab().history().steps.size();
        change_all();
        EXPECT_EQ(state().status, c.status);
        EXPECT_EQ(tab().history().steps.size(), steps + c.added);
        EXPECT_FALSE(tab().caret) << "the caret is gone in every case";
    }
    const auto* story = layout::model::find_story(tab().history().current_state().layout, 30);
    EXPECT_EQ(block_text(*story, 0), "dog dog");
    EXPECT_EQ(block_text(*story, 1), "dog");
}

// A change whose result the document could not hold is refused before anything changes: more paragraphs
// than a document may have, or more text than its pages could show.
TEST_F(FindSheets, ChangeAllRefusesAResultPastTheDocumentsLimits) {
    std::string copies;
    for (int i = 0; i < 3000; ++i) copies += "$0";
    const struct {
        std::string paragraph;
        std::string find;
        std::string replacement;
        bool pattern;
    } cases[] = {
        {std::string(1000, 'a'), "a", std::string(2001, '\n'), false},
        {std::string(20000, 'a'), ".+", copies, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        open(find_state({c.paragraph}));
        make_sheet(c.find, c.replacement);
        sheet.update(h.app, [&](FindSheet& s, FindSheetContext&) { s.regular_expression = c.pattern; });
        const std::size_t steps = tab().history().steps.size();
        change_all();
        EXPECT_EQ(state().status,
                  "The changes would make the text too long for this document; nothing was changed.");
        EXPECT_EQ(tab().history().steps.size(), steps);
        const auto* story = layout::model::find_story(tab().history().current_state().layout, 30);
        EXPECT_EQ(story->blocks.size(), 1u);
        EXPECT_EQ(block_text(*story, 0), c.paragraph);
    }
}

// Closing the sheet before the change is made does not take it back.
TEST_F(FindSheets, ChangeAllIsMadeThoughTheSheetClosedMeanwhile) {
    std::promise<void> let_go = press_held_change_all();
    sheet = {};
    let_go.set_value();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] {
        return block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 1) ==
               "a dog";
    }));
    EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 0),
              "dog dog");
}

// The replacing runs off the main thread and the sheet says so; a tab switched meanwhile is left as
// it is, and so is the tab the change was meant for.
TEST_F(FindSheets, ChangeAllWorksOffTheMainThreadOnTheTabItWasPressedIn) {
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        std::promise<void> let_go = press_held_change_all();
        const std::size_t steps = tab().history().steps.size();
        EXPECT_EQ(state().status, "Changing\u2026 0 %");
        EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 0),
                  "cat cat");
        if (switched) open(find_state({"cat"}));
        let_go.set_value();
        ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !state().changing; }));
        if (switched) {
            EXPECT_EQ(state().status, "The document changed meanwhile; nothing was changed.");
            EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 0),
                      "cat");
            const DocumentTab& pressed_in = read().tabs[read().tabs.size() - 2];
            EXPECT_EQ(
                block_text(*layout::model::find_story(pressed_in.history().current_state().layout, 30), 0),
                "cat cat");
            continue;
        }
        EXPECT_EQ(state().status, "3 changes.");
        EXPECT_EQ(tab().history().steps.size(), steps + 1);
        EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 1),
                  "a dog");
    }
}

// A caret put into the text while the change is on its way points into the text before it: the change
// takes it away as it took the first.
TEST_F(FindSheets, ACaretPutInWhileChangeAllRunsGoesWithTheChange) {
    std::promise<void> let_go = press_held_change_all();
    tab().caret = selection(0, 7, 7);
    let_go.set_value();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !state().changing; }));
    EXPECT_EQ(state().status, "3 changes.");
    EXPECT_FALSE(tab().caret);
}

// A second press while the change is on its way stops it: the document stays as it was, with no step.
TEST_F(FindSheets, ChangeAllStopsOnASecondPressWithNothingChanged) {
    std::promise<void> let_go = press_held_change_all();
    const std::size_t steps = tab().history().steps.size();
    press(change_all_from_sheet);
    EXPECT_EQ(state().status, "Stopping\u2026");
    let_go.set_value();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !state().changing; }));
    EXPECT_EQ(state().status, "Change all was stopped; nothing was changed.");
    EXPECT_EQ(tab().history().steps.size(), steps);
    EXPECT_EQ(block_text(*layout::model::find_story(tab().history().current_state().layout, 30), 0),
              "cat cat");
    change_all();
    EXPECT_EQ(state().status, "3 changes.") << "the next press changes again";
}

}  // namespace
}  // namespace quirel_app::editor::sheets
