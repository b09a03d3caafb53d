#include <gtest/gtest.h>

#include <algorithm>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/canvas_gesture.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/preview.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/active_guide.hpp"
#include "texts/areas/undo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Id;
using layout::model::TextPos;
using testing::EditorFixture;

constexpr doc::UndoText move_label = &texts::UndoTexts::undo_move;

struct EditorCore : EditorFixture {
    // Commits the change as an object edit; true when it added a step.
    bool edit(std::function<void(doc_format::DocumentState&)> change) {
        return run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            return object_edit(e, w, cx, move_label, [&](doc_format::DocumentState& s) -> EditResult {
                change(s);
                return {};
            });
        });
    }
    bool type(std::string_view text, CaretCommit commit = CaretCommit::MergeTyping) {
        return run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            return caret_edit(e, w, cx, move_label, commit, [&](layout::model::Story& story, TextPos at) {
                auto& para = std::get<layout::model::Para>(story.blocks.make_mut(at.paragraph));
                return TextPos{at.paragraph, layout::model::insert_paragraph_text(para, at.offset, text)};
            });
        });
    }
    void step(bool undo) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, undo, w, cx); });
    }
    void invalidate() {
        run([](Editor& e, gui::Window&, EditorContext&) { invalidate_step_cache(e); });
    }
};

TEST_F(EditorCore, AReleasedEditorIsNotUpdated) {
    const auto weak = editor.downgrade();
    bool ran = false;
    editor = {};
    h.app.run_until_idle();
    auto result =
        update_editor(weak, h.window(), h.app, [&](Editor&, gui::Window&, EditorContext&) { ran = true; });
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<gui::EntityReleased>());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(active_editor(h.app));
}

TEST_F(EditorCore, ActiveEditorAndEmptyReadsWithoutATab) {
    ASSERT_TRUE(active_editor(h.app));
    EXPECT_EQ(active_editor(h.app)->id(), editor.id());
    EXPECT_EQ(view_document(read()), nullptr);
    EXPECT_TRUE(selection_ids(read()).empty());
    EXPECT_TRUE(selected_objects(read()).empty());
    EXPECT_FALSE(
        run([](Editor& e, gui::Window&, EditorContext&) { return clone_current_layout(e).has_value(); }));
}

TEST_F(EditorCore, ConstructorClampsSettings) {
    shell::Preferences settings;
    settings.polygon_sides = 1;
    settings.panel_tab = 9;
    auto other = new_editor(h.app, h.window_id, {{}, settings, nullptr, nullptr});
    EXPECT_EQ(other.read(h.app).polygon_sides, 3);
    EXPECT_EQ(other.read(h.app).inspector_tab, 3);
    settings.polygon_sides = 500;
    EXPECT_EQ(new_editor(h.app, h.window_id, {{}, settings, nullptr, nullptr}).read(h.app).polygon_sides,
              100);
}

TEST_F(EditorCore, SetSelectionCountsOnlyRealChanges) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10, 11}, cx); });
    const auto counter = tab().history().selection_changes;
    tab().cell_selection = CellSelection{31, 0, 0, 0};
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10, 11}, cx); });
    EXPECT_EQ(tab().history().selection_changes, counter);
    EXPECT_FALSE(tab().cell_selection);
    tab().cell_selection = CellSelection{31, 0, 0, 0};
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {11, 10}, cx); });
    EXPECT_EQ(tab().history().selection_changes, counter + 1);
    EXPECT_FALSE(tab().cell_selection);
}

TEST_F(EditorCore, SelectedObjectsFindGroupsAndTemplatesAndSkipTheMissing) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {21, 99, 13, 10}, cx); });
    std::vector<Id> found;
    for (const auto& item : selected_objects(read())) found.push_back(item.id);
    EXPECT_EQ(found, (std::vector<Id>{21, 13, 10}));
}

// Caret ends against the sample story 30: "ab" with an object (length 5), then "cdef".
TEST_F(EditorCore, InvalidateStepCacheRevalidatesTheCaret) {
    struct Case {
        Id story;
        TextPos anchor, head;
        std::optional<TextPos> expected;  // both ends; none: no caret
    } cases[] = {
        {30, {0, 5}, {0, 5}, TextPos{0, 5}},  // the end of "ab" and the object
        {30, {0, 2}, {1, 4}, std::nullopt},   // a valid range is kept as it is
        {30, {0, 6}, {0, 6}, TextPos{1, 4}},  // beyond the object: the end of the story
        {30, {0, 0}, {5, 0}, TextPos{1, 4}},  // no such paragraph
        {31, {0, 0}, {0, 0}, TextPos{0, 0}},  // a table block; no paragraph at all
        {77, {0, 0}, {0, 0}, std::nullopt},   // the story is gone
    };
    open();
    for (const auto& c : cases) {
        tab().caret = TextCaret{5, c.story, c.anchor, c.head};
        invalidate();
        if (c.story == 77) {
            EXPECT_FALSE(tab().caret);
            continue;
        }
        ASSERT_TRUE(tab().caret) << c.story;
        const TextPos anchor = c.expected ? *c.expected : c.anchor;
        const TextPos head = c.expected ? *c.expected : c.head;
        EXPECT_EQ(tab().caret->anchor, anchor) << c.anchor.offset;
        EXPECT_EQ(tab().caret->head, head) << c.head.offset;
        EXPECT_EQ(tab().caret->frame, Id{5});
    }
}

TEST_F(EditorCore, InvalidateStepCacheClampsThePageAndChecksTheCell) {
    open();
    tab().current_page = 7;
    tab().cell_selection = CellSelection{31, 0, 0, 0};
    invalidate();
    EXPECT_EQ(tab().current_page, 2u);
    EXPECT_TRUE(tab().cell_selection);
    tab().cell_selection = CellSelection{31, 0, 1, 0};
    invalidate();
    EXPECT_FALSE(tab().cell_selection);

    edit([](doc_format::DocumentState& s) { s.layout.pages = {}; });
    EXPECT_EQ(tab().current_page, 0u);
    // While a template is edited: 1 with facing pages, else 0.
    tab().history().edited_template = 20;
    tab().current_page = 5;
    invalidate();
    EXPECT_EQ(tab().current_page, 0u);
    edit([](doc_format::DocumentState& s) { s.layout.setup.facing = true; });
    tab().current_page = 5;
    invalidate();
    EXPECT_EQ(tab().current_page, 1u);
}

TEST_F(EditorCore, ObjectEditCommitsTheSurvivingSelection) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10, 11}, cx); });
    const int refreshes = log->refreshes;
    EXPECT_TRUE(edit([](doc_format::DocumentState& s) {
        auto& items = s.layout.pages.make_mut(0).items.make_mut();
        items.erase(items.begin());
    }));
    EXPECT_EQ(tab().history().steps.size(), 2u);
    EXPECT_EQ(tab().history().selection, (std::vector<Id>{11}));
    EXPECT_EQ(tab().history().steps[1].selection_before, (std::vector<Id>{10, 11}));
    EXPECT_EQ(log->refreshes, refreshes + 1);
    EXPECT_TRUE(tab().history().first_pending_edit);
}

TEST_F(EditorCore, AnEqualStateWithANewSelectionAddsNoStepButRefreshes) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {99, 10}, cx); });
    const auto counter = tab().history().selection_changes;
    const int refreshes = log->refreshes;
    EXPECT_FALSE(edit([](doc_format::DocumentState&) {}));
    EXPECT_EQ(tab().history().steps.size(), 1u);
    EXPECT_EQ(tab().history().selection, (std::vector<Id>{10}));
    EXPECT_EQ(tab().history().selection_changes, counter + 1);
    EXPECT_EQ(log->refreshes, refreshes + 1);
    // Nothing changed at all: no refresh.
    EXPECT_FALSE(edit([](doc_format::DocumentState&) {}));
    EXPECT_EQ(log->refreshes, refreshes + 1);
}

TEST_F(EditorCore, ARefusedEditShowsItsToastAndCommitsNothing) {
    open();
    const bool added = run([](Editor& e, gui::Window& w, EditorContext& cx) {
        return object_edit(e, w, cx, move_label, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages = {};
            return std::unexpected(EditRefusal{"Nothing to align."});
        });
    });
    EXPECT_FALSE(added);
    EXPECT_EQ(tab().history().steps.size(), 1u);
    ASSERT_TRUE(h.app.has_global<ui::ToastState>());
    EXPECT_EQ(h.app.global<ui::ToastState>().current->message, "Nothing to align.");
}

TEST_F(EditorCore, ACommitAfterUndoDropsTheRedoSteps) {
    open();
    edit([](doc_format::DocumentState& s) { s.layout.next_id = 200; });
    step(true);
    edit([](doc_format::DocumentState& s) { s.layout.next_id = 300; });
    EXPECT_EQ(tab().history().steps.size(), 2u);
    step(false);
    EXPECT_EQ(tab().history().current_step, 1u);
    EXPECT_EQ(tab().history().current_state().layout.next_id, 300u);
}

TEST_F(EditorCore, DeletingTheEditedTemplateEndsTemplateEditing) {
    open();
    tab().history().edited_template = 20;
    edit([](doc_format::DocumentState& s) { s.layout.masters.clear(); });
    EXPECT_FALSE(tab().history().edited_template);
}

TEST_F(EditorCore, TypingMergesWithinTheWindowButNeverIntoTheFirstStep) {
    struct Case {
        std::chrono::milliseconds gap;
        CaretCommit second;
        std::size_t steps;
    } cases[] = {
        {std::chrono::milliseconds(500), CaretCommit::MergeTyping, 2},
        {std::chrono::milliseconds(700), CaretCommit::MergeTyping, 3},
        {std::chrono::milliseconds(100), CaretCommit::NewStep, 3},  // a paragraph break separates
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        open();
        tab().caret = TextCaret{std::nullopt, 30, {1, 4}, {1, 4}};
        EXPECT_TRUE(type("x"));
        EXPECT_EQ(tab().history().steps.size(), 2u) << "the first typing adds a step";
        advance(c.gap);
        EXPECT_TRUE(type("y", c.second));
        EXPECT_EQ(tab().history().steps.size(), c.steps) << c.gap.count();
        EXPECT_EQ(tab().caret->head, (TextPos{1, 6}));
        const auto& para = std::get<layout::model::Para>(
            layout::model::find_story(tab().history().current_state().layout, 30)->blocks[1]);
        EXPECT_EQ(layout::model::paragraph_text(para), "cdefxy");
    }
}

TEST_F(EditorCore, TypingReplacesTheSelectedRangeAndNeedsACaret) {
    open();
    EXPECT_FALSE(type("x"));
    tab().caret = TextCaret{std::nullopt, 30, {1, 3}, {1, 1}};
    EXPECT_TRUE(type("Z"));
    const auto& para = std::get<layout::model::Para>(
        layout::model::find_story(tab().history().current_state().layout, 30)->blocks[1]);
    EXPECT_EQ(layout::model::paragraph_text(para), "cZf");
    EXPECT_EQ(tab().caret->anchor, (TextPos{1, 2}));
    tab().caret->story = 77;
    EXPECT_FALSE(type("x"));
}

TEST_F(EditorCore, UndoThenRedoMakesASavedDocumentUnsavedAndSavedAgain) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    edit([](doc_format::DocumentState& s) { s.layout.pages.make_mut(0).items.make_mut().clear(); });
    tab().history().saved_step = 1;  // saved after the edit
    const auto edits = tab().history().edit_count;
    step(true);
    EXPECT_FALSE(needs_no_question(tab()));
    EXPECT_EQ(tab().history().selection, (std::vector<Id>{10}));
    EXPECT_EQ(tab().history().edit_count, edits + 1);
    step(false);
    EXPECT_TRUE(needs_no_question(tab()));
    EXPECT_TRUE(tab().history().selection.empty());
    EXPECT_EQ(tab().history().edit_count, edits + 2);
    // At the end of the history, and during a gesture, nothing happens.
    step(false);
    EXPECT_EQ(tab().history().edit_count, edits + 2);
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture = CanvasGesture{TextSelectGesture{}}; });
    step(true);
    EXPECT_EQ(tab().history().current_step, 1u);
}

TEST_F(EditorCore, DecliningThenUndoAsksAgain) {
    open();
    edit([](doc_format::DocumentState& s) { s.layout.next_id = 500; });
    edit([](doc_format::DocumentState& s) { s.layout.next_id = 600; });
    EXPECT_FALSE(needs_no_question(tab()));
    tab().session.autosave.no_journal_at = tab().history().edit_count;
    EXPECT_TRUE(needs_no_question(tab()));
    step(true);
    EXPECT_FALSE(needs_no_question(tab()));
}

TEST_F(EditorCore, UndoingTheTemplateThatIsEditedReturnsToThePages) {
    open();
    edit([](doc_format::DocumentState& s) {
        layout::model::Master master;
        master.id = 40;
        s.layout.masters.push_back(master);
    });
    run([](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, Id{40}, w, cx); });
    EXPECT_EQ(tab().history().edited_template, Id{40});
    step(true);
    EXPECT_FALSE(tab().history().edited_template);
}

TEST_F(EditorCore, AStepThatTakesAwayThePageInViewShowsTheLastPageLeft) {
    open();
    edit([](doc_format::DocumentState& s) { s.layout.pages.resize(6); });
    tab().current_page = 5;
    step(true);
    EXPECT_EQ(tab().current_page, 2u);
    EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{2});
    // A page that is still there keeps the view where it is.
    step(false);
    tab().current_page = 1;
    log->shown_pages.clear();
    step(true);
    EXPECT_TRUE(log->shown_pages.empty());
}

TEST_F(EditorCore, UndoPutsTheCaretOnlyIntoTextEditableWhereTheViewStands) {
    doc_format::DocumentState state = testing::framed_state({"page text"});
    layout::model::Story on_template;
    on_template.id = 32;
    on_template.blocks = {testing::paragraph("template text")};
    on_template.frames = {60};
    layout::model::Item frame;
    frame.id = 60;
    frame.kind =
        layout::model::TextFrame{32, 1, 12.0, layout::model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = {36, 36, 400, 100};
    std::ranges::find(state.layout.masters, Id{20}, &layout::model::Master::id)
        ->right.items.make_mut()
        .push_back(frame);
    state.layout.stories.push_back(base::Cow<layout::model::Story>(on_template));
    open(std::move(state));
    const auto edit_template = [&](std::optional<Id> edited) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, edited, w, cx); });
    };
    edit_template(Id{20});
    tab().caret = TextCaret{std::nullopt, 32, {0, 0}, {0, 0}};
    ASSERT_TRUE(type("x"));
    edit_template(std::nullopt);
    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    step(true);
    EXPECT_FALSE(tab().caret) << "the template's text is not edited from a page";
    step(false);
    EXPECT_FALSE(tab().caret);
    edit_template(Id{20});
    step(true);
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, 32u);

    // The pages' own story takes the caret back on the pages, not while the template is edited.
    step(false);
    edit_template(std::nullopt);
    tab().caret = TextCaret{std::nullopt, 30, {0, 4}, {0, 4}};
    advance(std::chrono::seconds(2));
    ASSERT_TRUE(type("y"));
    step(true);
    ASSERT_TRUE(tab().caret);
    EXPECT_EQ(tab().caret->story, 30u);
    edit_template(Id{20});
    step(false);
    EXPECT_FALSE(tab().caret);
}

TEST_F(EditorCore, EnteringATemplateClearsSelectionAndCaretEveryTime) {
    open();
    for (int round = 0; round < 2; ++round) {
        run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
        tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
        tab().history().merge_time = h.app.now();
        tab().current_page = 2;
        const auto counter = tab().history().selection_changes;
        run([](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, Id{20}, w, cx); });
        EXPECT_TRUE(tab().history().selection.empty());
        EXPECT_EQ(tab().history().selection_changes, counter + 1);
        EXPECT_FALSE(tab().caret);
        EXPECT_FALSE(tab().history().merge_time);
        EXPECT_EQ(tab().current_page, 0u);
        EXPECT_EQ(log->shown_pages.back(), 0u);
    }
}

TEST_F(EditorCore, APreviewIsShownInsteadOfTheStepUntilTheCacheIsInvalidated) {
    auto preview = [&](Id extra) {
        auto state = testing::sample_state();
        state.layout.pages.make_mut(0).items.make_mut().push_back(testing::shape(extra));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            show_preview_state(e, std::move(state), w, cx);
        });
    };
    preview(60);  // no tab: dropped, nothing refreshed
    EXPECT_FALSE(read().transient);
    EXPECT_EQ(log->refreshes, 0);
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {61, 10}, cx); });
    preview(60);
    preview(61);  // the latest replaces the first
    EXPECT_EQ(log->refreshes, 2);
    std::vector<Id> found;
    for (const auto& item : selected_objects(read())) found.push_back(item.id);
    EXPECT_EQ(found, (std::vector<Id>{61, 10})) << "items come from the preview";
    EXPECT_EQ(view_document(read())->layout.pages[0].items->size(), 3u);
    EXPECT_EQ(current_step_document(read())->layout.pages[0].items->size(), 2u);
    const auto layout = run([](Editor& e, gui::Window&, EditorContext&) { return clone_current_layout(e); });
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->document->pages[0].items->size(), 3u);
    invalidate();
    EXPECT_FALSE(read().transient);
    EXPECT_EQ(view_document(read())->layout.pages[0].items->size(), 2u);
}

TEST_F(EditorCore, LearnTasksTickOnceInTheGuideOfTheSample) {
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        open_new_document(e, testing::sample_state(), "Make a flyer", 0, w, cx);
    });
    int notified = 0;
    auto watch = h.app.observe_global<shell::ActiveGuide>([&](gui::App&) { ++notified; });
    auto mark = [&](std::string_view task) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { mark_learned(e, task, cx.app()); });
        h.app.run_until_idle();
    };
    mark(learn_text);  // no guide shown: nothing
    EXPECT_FALSE(h.app.has_global<shell::ActiveGuide>());
    h.app.set_global(shell::ActiveGuide{shell::GuideRecord{{}, "quirel-poster", "Poster", {}}});
    mark(learn_text);  // another sample's guide
    EXPECT_TRUE(h.app.global<shell::ActiveGuide>().guide->done.empty());
    h.app.global<shell::ActiveGuide>().guide->id = "quirel-flyer";
    h.app.run_until_idle();
    const int before = notified;
    mark(learn_text);
    EXPECT_EQ(h.app.global<shell::ActiveGuide>().guide->done.size(), 1u);
    EXPECT_EQ(notified, before + 1);
    mark(learn_text);
    EXPECT_EQ(notified, before + 1) << "ticked twice changes nothing";
}

TEST(EditorServicesSlots, EverySlotIsNamedUntilFilled) {
    EXPECT_EQ(missing_services(EditorServices{}).size(), 22u);
    const auto recorded = testing::recording_services(std::make_shared<testing::ServiceLog>());
    const auto missing = missing_services(*recorded);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "canvas_refresh"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "show_about"), 1);
}

TEST(CanvasGesture, AnchorPointsGoClockwiseFromTheTopLeft) {
    const geometry::Rect r{0, 10, 100, 50};
    const geometry::Point expected[] = {{0, 10},   {50, 10}, {100, 10}, {100, 30},
                                        {100, 50}, {50, 50}, {0, 50},   {0, 30}};
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(rect_anchor_point(static_cast<ResizeHandle>(handle), r), expected[handle]) << handle;
    EXPECT_EQ(gesture_tag(CanvasGesture{TextSelectGesture{}}), 10);
    EXPECT_EQ(gesture_tag(CanvasGesture{GradientDirectionGesture{}}), 13);
}

}  // namespace
}  // namespace quirel_app::editor
