#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"
#include "quirel_app/editor/sheets/table_insert.hpp"
#include "quirel_app/editor/story_editor/story_editor_edit.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::handlers {
namespace {

namespace model = layout::model;
using model::TextPos;

constexpr model::Id kText = 40;
constexpr model::Id kOther = 41;

// Two stories, worked with the keys and the window's text input as the user does, then undone and redone.
struct CaretAfterUndo : pointer::testing::PointerTest {
    void SetUp() override {
        PointerTest::SetUp();
        doc_format::DocumentState state = pointer::testing::pointer_state();
        const auto add = [&](model::Id id, std::vector<std::string> paragraphs) {
            model::Story story;
            story.id = id;
            for (const std::string& text : paragraphs)
                story.blocks.push_back(editor::testing::paragraph(text));
            state.layout.stories.push_back(base::Cow<model::Story>(story));
        };
        add(kText, {"one two", "three four five", "six seven"});
        add(kOther, {"other story"});
        open(std::move(state));
    }
    void key(std::string name, gui::Modifiers modifiers = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_key(e, {std::move(name), "", modifiers, false}, w, cx);
        });
    }
    // Key by key through the window's text input; the clock stands, so the letters merge into one step.
    void type(std::string_view text) {
        for (const char c : text)
            EditorInputHandler(h.app, h.window_id, editor.downgrade()).insert_text(std::string(1, c));
    }
    void undo() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { on_undo(e, quirel::Undo{}, w, cx); });
    }
    void redo() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { on_redo(e, quirel::Redo{}, w, cx); });
    }
    void put_caret(model::Id story, TextPos anchor, TextPos head) {
        tab().cell_selection.reset();
        tab().caret = TextCaret{std::nullopt, story, anchor, head};
    }
    void put_caret(model::Id story, TextPos at) { put_caret(story, at, at); }
    std::vector<std::string> texts(model::Id id) {
        std::vector<std::string> out;
        for (const model::Block& block : model::find_story(document(), id)->blocks)
            out.push_back(model::paragraph_text(std::get<model::Para>(block)));
        return out;
    }
    // The caret's story and ends, "story 40 at 1:0" or "story 40 from 1:10 to 1:6"; "none" without one.
    std::string caret() {
        if (!tab().caret) return "none";
        return place(tab().caret->story, tab().caret->anchor, tab().caret->head);
    }
    static std::string place(model::Id story, TextPos anchor, TextPos head) {
        const auto pos = [](TextPos p) {
            return std::to_string(p.paragraph) + ":" + std::to_string(p.offset);
        };
        return "story " + std::to_string(story) +
               (anchor == head ? " at " + pos(head) : " from " + pos(anchor) + " to " + pos(head));
    }
    static std::string at(model::Id story, TextPos pos) { return place(story, pos, pos); }
};

const std::vector<std::string> kOriginal{"one two", "three four five", "six seven"};

TEST_F(CaretAfterUndo, TypingAParagraphBreakAndTypingUndoToWhereEachEditWas) {
    put_caret(kText, {0, 7});
    type(" Zq typed");
    key("enter");
    type("a new para");
    ASSERT_EQ(texts(kText),
              (std::vector<std::string>{"one two Zq typed", "a new para", "three four five", "six seven"}));

    // Each Undo stands the caret where that edit began: the last at the place the first key went.
    const TextPos undone[] = {{1, 0}, {0, 16}, {0, 7}};
    for (const TextPos& pos : undone) {
        undo();
        EXPECT_EQ(caret(), at(kText, pos));
    }
    EXPECT_EQ(texts(kText), kOriginal);
    // Each Redo stands it after the edit it brought back.
    const TextPos redone[] = {{0, 16}, {1, 0}, {1, 10}};
    for (const TextPos& pos : redone) {
        redo();
        EXPECT_EQ(caret(), at(kText, pos));
    }

    for (int i = 0; i < 3; ++i) undo();
    type("!");
    EXPECT_EQ(texts(kText), (std::vector<std::string>{"one two!", "three four five", "six seven"}))
        << "a letter typed after the undo goes where the undone typing was";
}

TEST_F(CaretAfterUndo, DeletionsAndReplacedSelectionsUndoToTheCaretBeforeThem) {
    const struct {
        const char* what;
        TextPos anchor;
        TextPos head;
        std::string key;  // empty: type "X" over the selection
        std::vector<std::string> edited;
        TextPos redone;
    } cases[] = {
        {"backspace", {0, 3}, {0, 3}, "backspace", {"on two", "three four five", "six seven"}, {0, 2}},
        {"delete", {0, 3}, {0, 3}, "delete", {"onetwo", "three four five", "six seven"}, {0, 3}},
        {"backspace joining paragraphs",
         {1, 0},
         {1, 0},
         "backspace",
         {"one twothree four five", "six seven"},
         {0, 7}},
        {"typing over a backwards selection",
         {1, 10},
         {1, 6},
         "",
         {"one two", "three X five", "six seven"},
         {1, 7}},
    };
    for (const auto& c : cases) {
        put_caret(kText, c.anchor, c.head);
        if (c.key.empty())
            type("X");
        else
            key(c.key);
        ASSERT_EQ(texts(kText), c.edited) << c.what;
        put_caret(kText, {2, 9});  // the user moves on before undoing
        undo();
        EXPECT_EQ(texts(kText), kOriginal) << c.what;
        EXPECT_EQ(caret(), place(kText, c.anchor, c.head)) << c.what << ": the caret as it stood";
        redo();
        EXPECT_EQ(caret(), at(kText, c.redone)) << c.what;
        undo();
        advance(std::chrono::seconds(1));  // the next case's edit is a step of its own
    }
}

TEST_F(CaretAfterUndo, TextEditsAwayFromTheCaretUndoToTheCaretBeforeThemAndRedoToTheirEnd) {
    using Edit = std::function<void(Editor&, gui::Window&, EditorContext&)>;
    const auto change_all = [](std::string pattern, std::string replacement) -> Edit {
        return [=](Editor& e, gui::Window& w, EditorContext& cx) {
            ASSERT_TRUE(sheets::change_all_matches(e, pattern, replacement, {}, w, cx));
        };
    };
    const auto story_editor = [](std::string text) -> Edit {
        return [=](Editor& e, gui::Window& w, EditorContext& cx) {
            story_editor::apply_story_editor_text(e, kText, text, w, cx);
        };
    };
    // An edit of the items that also changes a story's text: the last paragraph gains " eight".
    const auto object_text_edit = [](model::Id story) -> Edit {
        return [=](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_typing, [&](doc_format::DocumentState& state) {
                model::Story& s = *model::find_story_mut(state.layout, story);
                auto& para = std::get<model::Para>(s.blocks.make_mut(s.blocks.size() - 1));
                model::insert_paragraph_text(para, model::paragraph_text_length(para), " eight");
                return EditResult{};
            });
        };
    };
    const struct {
        const char* what;
        std::optional<TextPos> caret;  // in story 40 before the edit
        Edit edit;
        std::string undone;  // the caret after Undo, though the user had moved it to story 41
        std::string redone;
    } cases[] = {
        {"Change All", TextPos{2, 3}, change_all("four", "4"), at(kText, {2, 3}), at(kText, {1, 7})},
        {"Change All without a caret", std::nullopt, change_all("seven", "7"), at(kText, {2, 4}),
         at(kText, {2, 5})},
        {"the story editor changing a word", TextPos{0, 3}, story_editor("one two\nthree 4 five\nsix seven"),
         at(kText, {0, 3}), at(kText, {1, 7})},
        {"the story editor adding a paragraph", std::nullopt,
         story_editor("one two\nthree four five\nsix seven\neight"), at(kText, {2, 9}), at(kText, {3, 5})},
        {"the story editor removing a paragraph", std::nullopt, story_editor("one two\nsix seven"),
         at(kText, {1, 0}), at(kText, {1, 0})},
        {"an object edit in the caret's story", TextPos{0, 7}, object_text_edit(kText), at(kText, {0, 7}),
         at(kText, {0, 7})},
        {"an object edit in another story", TextPos{0, 7}, object_text_edit(kOther), at(kOther, {0, 2}),
         at(kOther, {0, 2})},
    };
    for (const auto& c : cases) {
        if (c.caret)
            put_caret(kText, *c.caret);
        else
            tab().caret.reset();
        const std::size_t before = tab().history().current_step;
        run(c.edit);
        ASSERT_EQ(tab().history().current_step, before + 1) << c.what;
        put_caret(kOther, {0, 2});  // the user moves on before undoing
        undo();
        EXPECT_EQ(texts(kText), kOriginal) << c.what;
        EXPECT_EQ(caret(), c.undone) << c.what;
        put_caret(kOther, {0, 2});
        redo();
        EXPECT_EQ(caret(), c.redone) << c.what;
        undo();
        advance(std::chrono::seconds(1));
    }
}

TEST_F(CaretAfterUndo, TheCaretGoesToTheStoryOfTheEditAndStaysForEditsOfNoText) {
    put_caret(kText, {0, 3});
    type("A");
    put_caret(kOther, {0, 5});
    advance(std::chrono::seconds(1));
    type("B");
    undo();
    EXPECT_EQ(caret(), at(kOther, {0, 5}));
    undo();
    EXPECT_EQ(caret(), at(kText, {0, 3})) << "back in the first story";
    redo();
    EXPECT_EQ(caret(), at(kText, {0, 4}));

    // A step that changed no text leaves the caret where it is.
    tab().caret.reset();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    key("right");
    ASSERT_EQ(item_in(document(), 10).bounds.x0, 101) << "nudged";
    put_caret(kOther, {0, 2});
    undo();
    EXPECT_EQ(item_in(document(), 10).bounds.x0, 100);
    EXPECT_EQ(caret(), at(kOther, {0, 2}));
}

TEST_F(CaretAfterUndo, AJumpInTheHistoryPutsTheCaretAtTheLastTextEditItWalkedOver) {
    const std::size_t start = steps() - 1;
    put_caret(kText, {0, 3});
    type("A");
    tab().caret.reset();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    key("right");
    ASSERT_EQ(steps(), start + 3);
    const auto jump = [&](std::size_t to) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { step_history_to(e, to, w, cx); });
    };
    jump(start);
    EXPECT_EQ(caret(), at(kText, {0, 3})) << "though the nudge was undone last";
    tab().caret.reset();
    jump(start + 2);
    EXPECT_EQ(caret(), at(kText, {0, 4}));
}

TEST_F(CaretAfterUndo, UndoInATableCellPutsItsCaretBackInTheCell) {
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::insert_table_from_sheet(e, std::nullopt, 2, 2, 0, w, cx);
    });
    ASSERT_TRUE(tab().cell_selection);
    type("ab");
    key("tab");
    type("c");
    // The cell's row and column and its caret, "0,1 at 0:0".
    const auto cell = [&] {
        const CellSelection& s = *tab().cell_selection;
        return std::to_string(s.row) + "," + std::to_string(s.column) + " at " +
               std::to_string(s.text->paragraph) + ":" + std::to_string(s.text->offset);
    };
    undo();
    ASSERT_TRUE(tab().cell_selection);
    EXPECT_EQ(cell(), "0,1 at 0:0");
    undo();
    EXPECT_EQ(cell(), "0,0 at 0:0") << "where the first key went";
    redo();
    EXPECT_EQ(cell(), "0,0 at 0:2");
    type("x");
    const CellSelection& s = *tab().cell_selection;
    const auto& table = std::get<model::Table>(model::find_story(document(), s.story)->blocks[s.block]);
    const auto first =
        std::ranges::find_if(table.cells, [](const auto& c) { return c.row == 0 && c.column == 0; });
    ASSERT_NE(first, table.cells.end());
    EXPECT_EQ(model::paragraph_text(first->paragraphs.at(0)), "abx");
}

}  // namespace
}  // namespace quirel_app::editor::handlers
