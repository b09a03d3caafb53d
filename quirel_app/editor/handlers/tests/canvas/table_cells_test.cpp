#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quirel_app/editor/canvas/release.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/pointer/gesture_updates.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"
#include "quirel_app/editor/saving/autosave.hpp"
#include "quirel_app/editor/sheets/table_insert.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "text_engine/layout_records.hpp"

namespace quirel_app::editor::handlers {
namespace {

namespace model = layout::model;
using model::TextPos;

// A new table worked with the keys and the pointer, as the user does right after making it.
struct TableCells : pointer::testing::PointerTest {
    struct Key {
        const char* name;
        gui::Modifiers modifiers = {};
    };
    void key(std::string name, gui::Modifiers modifiers = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_key(e, {std::move(name), "", modifiers, false}, w, cx);
        });
    }
    // Through the window's text input, as typed letters arrive.
    void type(std::string_view text) {
        EditorInputHandler(h.app, h.window_id, editor.downgrade()).insert_text(text);
    }
    void insert_table(double rows, double columns) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            sheets::insert_table_from_sheet(e, std::nullopt, rows, columns, 0, w, cx);
        });
    }
    const model::Table& table() {
        const CellSelection& cell = *tab().cell_selection;
        return std::get<model::Table>(model::find_story(document(), cell.story)->blocks[cell.block]);
    }
    std::vector<std::string> cell_texts(std::uint64_t row, std::uint64_t column) {
        std::vector<std::string> texts;
        for (const model::Cell& cell : table().cells)
            if (cell.row == row && cell.column == column)
                for (const model::Para& para : cell.paragraphs) texts.push_back(model::paragraph_text(para));
        return texts;
    }
    // The middle of the cell on the canvas, in window pixels.
    gui::Point cell_middle(std::uint64_t row, std::uint64_t column) {
        return cell_point(row, column, 0.5, 0.5);
    }
    // A point of the cell, `across` and `down` its width and height from its top left, in window pixels.
    gui::Point cell_point(std::uint64_t row, std::uint64_t column, double across, double down) {
        const auto layout =
            run([](Editor& e, gui::Window&, EditorContext&) { return *clone_current_layout(e); });
        for (const auto& story : *layout.composition)
            for (const auto& t : story.table_layouts)
                for (const auto& c : t.cells)
                    if (c.row == row && c.column == column) {
                        const geometry::Point at = canvas::doc_to_screen(
                            viewport(), placement().x + c.left + across * (c.right - c.left),
                            placement().y + c.top + down * (c.bottom - c.top));
                        return {static_cast<float>(at.x), static_cast<float>(at.y)};
                    }
        ADD_FAILURE() << "no cell " << row << ", " << column;
        return {};
    }
    void press(gui::Point at, int clicks = 1, gui::Modifiers modifiers = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_press(e, {gui::MouseButton::Left, at, modifiers, clicks, std::nullopt}, w, cx);
        });
    }
    void release() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { canvas_edit::canvas_release(e, w, cx); });
    }
    void undo() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    }
    std::string selected() {
        return run([](Editor& e, gui::Window&, EditorContext&) { return text::cell_selected_text(e); });
    }
    // The cell's composed line that holds the position.
    const text_engine::ComposedLine* line_at(std::uint64_t row, std::uint64_t column, TextPos at) {
        lines_ = *run([](Editor& e, gui::Window&, EditorContext&) { return clone_current_layout(e); });
        for (const auto& story : *lines_.composition)
            for (const auto& t : story.table_layouts)
                for (const auto& c : t.cells)
                    if (c.row == row && c.column == column)
                        for (const auto& line : c.lines)
                            if (line.paragraph == at.paragraph && line.start <= at.offset &&
                                at.offset < line.end)
                                return &line;
        ADD_FAILURE() << "no line at " << at.paragraph << ", " << at.offset;
        return nullptr;
    }
    // A quarter into the character at the position, in window pixels: a press there puts the caret before it.
    gui::Point text_point(std::uint64_t row, std::uint64_t column, TextPos at) {
        const text_engine::ComposedLine* line = line_at(row, column, at);
        if (!line) return {};
        for (const text_engine::ClusterSpan& cluster : text_engine::line_clusters(*line))
            if (cluster.start == at.offset) {
                const geometry::Point p = canvas::doc_to_screen(
                    viewport(), placement().x + cluster.x0 + (cluster.x1 - cluster.x0) / 4,
                    placement().y + line->baseline - line->ascent / 2);
                return {static_cast<float>(p.x), static_cast<float>(p.y)};
            }
        ADD_FAILURE() << "no character at " << at.offset;
        return {};
    }
    StepLayout lines_;
    void drag(gui::Point from, gui::Point to) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_canvas_press(e, {gui::MouseButton::Left, from, {}, 1, std::nullopt}, w, cx);
            const geometry::Point p = canvas::screen_to_doc(e.canvas.read(h.app).viewport, to.x, to.y);
            pointer::update_gesture(e, p, false, 0.0, w, cx);
            canvas_edit::canvas_release(e, w, cx);
        });
    }
};

TEST_F(TableCells, AnInsertedTableTakesTypingTabsOnAndMergesADraggedRange) {
    insert_table(2, 3);
    ASSERT_TRUE(tab().cell_selection);
    EXPECT_FALSE(tab().caret);
    EXPECT_EQ(tab().cell_selection->row, 0u);
    EXPECT_EQ(tab().cell_selection->column, 0u);
    EXPECT_EQ(tab().cell_selection->text, (TextPos{0, 0})) << "the caret stands in the first cell";

    bool shown = run([](Editor& e, gui::Window&, EditorContext&) { return e.caret_shown; });
    for (int tick = 0; tick < 2; ++tick) {
        const bool now = run([](Editor& e, gui::Window&, EditorContext& cx) {
            tick_editor(e, cx);
            return e.caret_shown;
        });
        EXPECT_NE(now, shown) << "the cell's caret blinks, tick " << tick;
        shown = now;
    }

    type("ab");
    key("tab");
    type("c");
    EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"ab"});
    EXPECT_EQ(cell_texts(0, 1), std::vector<std::string>{"c"});
    EXPECT_EQ(tab().cell_selection->column, 1u);
    key("tab", {.shift = true});
    key("backspace");
    EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"a"})
        << "Shift+Tab went back to the end of the first";

    drag(cell_middle(0, 0), cell_middle(1, 1));
    ASSERT_TRUE(tab().cell_selection);
    EXPECT_EQ(tab().cell_selection->corner, (CellPosition{1, 1})) << "the drag selected four cells";
    const CellSelection range = *tab().cell_selection;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        merge_selected_cells(e, {range.story, range.block, {range.row, range.column}, range.corner}, w, cx);
    });
    const model::Table& merged = table();
    EXPECT_EQ(merged.cells.size(), 3u);
    const auto joined =
        std::ranges::find_if(merged.cells, [](const auto& c) { return c.row == 0 && c.column == 0; });
    ASSERT_NE(joined, merged.cells.end());
    EXPECT_EQ(joined->row_span, 2u);
    EXPECT_EQ(joined->column_span, 2u);
    EXPECT_EQ(cell_texts(0, 0), (std::vector<std::string>{"a", "c"})) << "the texts in reading order";
    EXPECT_FALSE(tab().cell_selection->corner);
}

TEST_F(TableCells, AClickInACellPutsTheCaretThereAndTheArrowsStayInTheTable) {
    insert_table(2, 2);
    const model::Id frame = tab().history().selection.at(0);
    const model::Rect bounds = item_in(document(), frame).bounds;
    const gui::Point at = cell_middle(1, 1);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        on_canvas_press(e, {gui::MouseButton::Left, at, {}, 1, std::nullopt}, w, cx);
        canvas_edit::canvas_release(e, w, cx);
    });
    EXPECT_EQ(tab().cell_selection->row, 1u);
    EXPECT_EQ(tab().cell_selection->column, 1u);
    type("x");
    EXPECT_EQ(cell_texts(1, 1), std::vector<std::string>{"x"});
    key("left");
    type("w");
    EXPECT_EQ(cell_texts(1, 1), std::vector<std::string>{"wx"});
    key("up");
    EXPECT_EQ(tab().cell_selection->row, 0u);
    key("enter");
    EXPECT_EQ(cell_texts(0, 1).size(), 2u) << "Enter starts a paragraph in the cell";
    key("right");
    key("down");
    EXPECT_EQ(item_in(document(), frame).bounds, bounds) << "no arrow nudged the frame";

    key("escape");
    const std::size_t before = tab().history().steps.size();
    type("z");
    EXPECT_EQ(tab().history().steps.size(), before) << "after Escape typing goes nowhere";
}

constexpr gui::Modifiers kShift{.shift = true};
constexpr gui::Modifiers kCtrl{.control = true};
constexpr gui::Modifiers kCtrlShift{.control = true, .shift = true};

// The caret keys select in a cell as in body text; what they selected is replaced by a letter typed, or
// deleted by Backspace or Delete, and one Undo brings the text back with the selection.
TEST_F(TableCells, ShiftWithTheCaretKeysSelectsInACellAndTypingOrDeletingReplacesIt) {
    const struct Case {
        std::vector<Key> keys;
        const char* selected;
        std::optional<Key> then;  // none: "X" typed
        const char* result;
        std::size_t caret;
    } cases[] = {
        {{{"left", kShift}, {"left", kShift}}, "ee", std::nullopt, "one two thrX", 12},
        {{{"left", kCtrlShift}}, "three", std::nullopt, "one two X", 9},
        {{{"left", kCtrlShift}, {"left", kCtrlShift}, {"right", kCtrlShift}},
         "three",
         std::nullopt,
         "one two X",
         9},
        {{{"home", kShift}}, "one two three", std::nullopt, "X", 1},
        {{{"home"}, {"end", kShift}}, "one two three", std::nullopt, "X", 1},
        {{{"home"}, {"right", kCtrlShift}}, "one ", std::nullopt, "Xtwo three", 1},
        {{{"left", kShift}, {"left", kShift}, {"left"}}, "", std::nullopt, "one two thrXee", 12},
        {{{"home"}, {"right", kShift}, {"right"}}, "", std::nullopt, "oXne two three", 2},
        {{{"left", kShift}, {"left", kShift}}, "ee", Key{"backspace"}, "one two thr", 11},
        {{{"left", kCtrlShift}}, "three", Key{"delete"}, "one two ", 8},
        {{{"home"}, {"right", kShift}}, "o", Key{"delete"}, "ne two three", 0},
        {{{"end"}}, "", Key{"backspace", kCtrl}, "one two ", 8},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const Key& k : c.keys)
            name += std::string(k.modifiers.control ? "Ctrl+" : "") + (k.modifiers.shift ? "Shift+" : "") +
                    k.name + " ";
        insert_table(1, 2);
        type("one two three");
        for (const Key& k : c.keys) key(k.name, k.modifiers);
        EXPECT_EQ(selected(), c.selected) << name;
        const auto range = text::cell_text_range(*tab().cell_selection);
        if (c.then)
            key(c.then->name, c.then->modifiers);
        else
            type("X");
        EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{c.result}) << name;
        EXPECT_EQ(tab().cell_selection->text, (TextPos{0, c.caret}))
            << name << ": the caret after the change";
        EXPECT_FALSE(tab().cell_selection->anchor) << name;
        undo();
        EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"one two three"}) << name;
        EXPECT_EQ(text::cell_text_range(*tab().cell_selection), range)
            << name << ": Undo puts the selection back";
    }
}

// Two clicks in the cell being typed in take a word and three its paragraph, as in body text. Up and
// Down go a line through the cell's text, and on to the cell below from its last line; with Shift they
// take the line, and the text's start or end from its first or last line.
TEST_F(TableCells, ClicksAndTheArrowsUpAndDownSelectInACellAsInBodyText) {
    struct Step {
        Key key;
        int clicks = 0;  // a press at `at` this many times, each a click more
        TextPos at{};
    };
    const auto click = [](TextPos at, int clicks = 1) { return Step{{""}, clicks, at}; };
    const auto press_key = [](const char* name, gui::Modifiers modifiers = {}) {
        return Step{{name, modifiers}};
    };
    const Step up = press_key("up", kShift);
    const Step down = press_key("down", kShift);
    const Step right = press_key("right", kShift);
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* selected;
        std::uint64_t row = 0;  // of the cell typed in after the steps
    } cases[] = {
        {"double click", {click({0, 5}, 2)}, "two"},
        {"double click in the second paragraph", {click({1, 6}, 2)}, "words"},
        {"triple click", {click({0, 20}, 3)}, "one two three four five six seven eight nine"},
        {"double click, then Shift+Right", {click({0, 5}, 2), press_key("right", kShift)}, "two "},
        {"Shift+Down", {click({0, 14}), down}, "four five six seven "},
        {"Shift+Up", {click({0, 14}), up}, "one two three "},
        {"Shift+Up on the first line", {click({0, 4}), up}, "one "},
        {"Shift+Down on the last line", {click({1, 5}), down}, "words"},
        {"Shift+Down twice", {click({0, 14}), down, down}, "four five six seven eight nine\n"},
        {"Shift+Down, then Shift+Up", {click({0, 14}), down, up}, ""},
        {"Down", {click({0, 14}), press_key("down"), right}, "e"},
        {"Up", {click({0, 34}), press_key("up"), right}, "f"},
        {"Up, then Shift+Down", {click({1, 0}), press_key("up"), down}, "eight nine\n"},
        {"Down on the last line", {click({1, 5}), press_key("down")}, "", 1},
    };
    insert_table(2, 6);
    type("one two three four five six seven eight nine\nlast words");
    ASSERT_EQ(line_at(0, 0, {0, 14})->start, 14u) << "the cell's first paragraph takes three lines";
    ASSERT_EQ(line_at(0, 0, {0, 34})->start, 34u);
    for (const Case& c : cases) {
        tab().cell_selection->row = 0;
        tab().cell_selection->text = TextPos{};
        tab().cell_selection->anchor.reset();
        for (const Step& step : c.steps) {
            for (int clicks = 1; clicks <= step.clicks; ++clicks) {
                press(text_point(0, 0, step.at), clicks);
                release();
            }
            if (step.clicks == 0) key(step.key.name, step.key.modifiers);
        }
        EXPECT_EQ(selected(), c.selected) << c.name;
        EXPECT_EQ(tab().cell_selection->row, c.row) << c.name;
    }
}

// Bold, Italic, Underline and a type size take the text selected in the cell, not its whole paragraph,
// and one Undo takes each back.
TEST_F(TableCells, CharacterFormatsInACellTakeTheSelectedTextAndUndoTakesEachBack) {
    using Apply = void (*)(Editor&, gui::Window&, EditorContext&);
    const struct {
        const char* name;
        Apply apply;
        bool (*holds)(const model::CharProps&);
    } cases[] = {
        {"bold", [](Editor& e, gui::Window& w, EditorContext& cx) { on_bold(e, quirel::Bold{}, w, cx); },
         [](const model::CharProps& p) { return p.font && p.font->weight == 700 && !p.font->italic; }},
        {"italic",
         [](Editor& e, gui::Window& w, EditorContext& cx) { on_italic(e, quirel::Italic{}, w, cx); },
         [](const model::CharProps& p) { return p.font && p.font->weight == 400 && p.font->italic; }},
        {"underline",
         [](Editor& e, gui::Window& w, EditorContext& cx) { on_underline(e, quirel::Underline{}, w, cx); },
         [](const model::CharProps& p) { return p.underline == true; }},
        {"size", [](Editor& e, gui::Window& w, EditorContext& cx) { text::set_type_size(e, 20.0f, w, cx); },
         [](const model::CharProps& p) { return p.size == 20.0f; }},
    };
    insert_table(1, 1);
    type("plain word");
    key("left", kCtrlShift);
    ASSERT_EQ(selected(), "word");
    const auto runs = [&] {
        std::vector<std::pair<std::string, model::CharProps>> out;
        for (const model::Run& run : table().cells.at(0).paragraphs.at(0).runs)
            out.emplace_back(run.text, *run.props);
        return out;
    };
    const auto before = runs();
    for (const auto& c : cases) {
        const std::size_t step = tab().history().current_step;
        run(c.apply);
        const auto after = runs();
        ASSERT_EQ(after.size(), 2u) << c.name;
        EXPECT_EQ(after[0], (std::pair<std::string, model::CharProps>{"plain ", {}})) << c.name;
        EXPECT_EQ(after[1].first, "word") << c.name;
        EXPECT_TRUE(c.holds(after[1].second)) << c.name;
        EXPECT_EQ(tab().history().current_step, step + 1) << c.name;
        undo();
        EXPECT_EQ(runs(), before) << c.name;
        EXPECT_EQ(selected(), "word") << c.name << ": the selection stays";
    }
}

// A drag within a cell selects its text from the press, and Shift with a press selects from the caret.
TEST_F(TableCells, ADragOrAShiftPressInACellSelectsItsText) {
    insert_table(1, 1);
    type("abcdef");
    drag(cell_point(0, 0, 0.005, 0.5), cell_middle(0, 0));
    EXPECT_EQ(selected(), "abcdef") << "dragged from before the text to past its end";
    EXPECT_FALSE(tab().cell_selection->corner);
    press(cell_middle(0, 0));
    release();
    EXPECT_EQ(selected(), "") << "a press puts a caret";
    press(cell_point(0, 0, 0.005, 0.5), 1, kShift);
    release();
    EXPECT_EQ(selected(), "abcdef");
    EXPECT_EQ(tab().cell_selection->text, (TextPos{0, 0})) << "the caret went to the press";
}

// At every zoom a double click inside a cell, away from its lines, goes into the cell; a press on a
// row or column line still takes the line. At fit zoom the lines' reach once covered the whole 18-point
// row, and the double click began a row drag.
TEST_F(TableCells, ADoubleClickInACellEntersItAtEveryZoomAndThePressOnALineTakesTheLine) {
    insert_table(3, 2);
    for (const double zoom : {0.4, 0.5, 0.68, 1.0, 2.0}) {
        set_view(zoom);
        tab().cell_selection.reset();
        const gui::Point inside = cell_point(1, 0, 0.4, 0.5);
        press(inside);
        release();
        press(inside, 2);
        ASSERT_TRUE(tab().cell_selection) << zoom;
        EXPECT_EQ(tab().cell_selection->row, 1u) << zoom;
        EXPECT_TRUE(tab().cell_selection->text) << zoom << ": typing goes into the cell";
        EXPECT_TRUE(std::holds_alternative<CellSelectGesture>(*read().gesture)) << zoom;
        release();
        for (const auto& [at, row_line] :
             {std::pair(cell_point(0, 0, 0.4, 1.0), true), std::pair(cell_point(1, 0, 1.0, 0.5), false)}) {
            press(at);
            ASSERT_TRUE(read().gesture) << zoom;
            EXPECT_EQ(std::holds_alternative<TableRowLine>(*read().gesture), row_line) << zoom;
            EXPECT_EQ(std::holds_alternative<TableColumnLine>(*read().gesture), !row_line) << zoom;
            release();
        }
    }
}

TEST_F(TableCells, AClickInTheTextAfterTheTableTypesThereAndBackspaceKeepsTheFrame) {
    open(editor::testing::framed_state({"before", "after"}));
    tab().caret = TextCaret{50, 30, TextPos{0, 6}, TextPos{0, 6}};
    insert_table(1, 2);
    ASSERT_TRUE(tab().cell_selection);
    type("x");
    // Below the table, in the frame: the paragraph after it.
    gui::Point below = cell_middle(0, 0);
    below.y += 40.0f;
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        on_canvas_press(e, {gui::MouseButton::Left, below, {}, 1, std::nullopt}, w, cx);
        canvas_edit::canvas_release(e, w, cx);
    });
    ASSERT_TRUE(tab().caret) << "the caret went to the text";
    EXPECT_EQ(tab().caret->story, 30u);
    EXPECT_FALSE(text::working_in_table(tab()));
    key("end");
    key("backspace");
    EXPECT_NE(find_document_item(document(), 50), nullptr) << "Backspace left the frame";
    EXPECT_EQ(model::paragraph_text(std::get<model::Para>(model::find_story(document(), 30)->blocks.back())),
              "afte");
}

TEST_F(TableCells, TheClipboardInACellPastesIntoItsTextAndItLeavesTheFrameAlone) {
    insert_table(2, 2);
    const model::Id frame = tab().history().selection.at(0);
    type("ab");
    h.app.clipboard().write_text("x\r\ny");
    run([](Editor& e, gui::Window& w, EditorContext& cx) { commands::paste_clipboard(e, w, cx, false); });
    EXPECT_EQ(cell_texts(0, 0), (std::vector<std::string>{"abx", "y"})) << "pasted at the cell's caret";
    EXPECT_EQ(tab().history().selection, std::vector<model::Id>{frame}) << "no frame was pasted";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"ab"}) << "Undo takes back the paste alone";

    const std::size_t steps = tab().history().steps.size();
    for (const bool cut : {false, true}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { commands::copy_selection(e, w, cx, cut); });
        EXPECT_EQ(tab().history().steps.size(), steps) << "cut " << cut;
        EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"ab"}) << "the frame and its table stay";
        EXPECT_EQ(h.app.clipboard().read_text(), "x\r\ny") << "nothing copied over it";
    }
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_select_all(e, quirel::SelectAll{}, w, cx); });
    EXPECT_TRUE(tab().cell_selection && tab().cell_selection->text) << "Select All keeps the cell's caret";
    EXPECT_EQ(tab().history().selection, std::vector<model::Id>{frame});
    EXPECT_EQ(selected(), "ab") << "and selects the cell's text";
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { commands::copy_selection(e, w, cx, false); });
    EXPECT_EQ(h.app.clipboard().read_text(), "ab");
    EXPECT_EQ(tab().history().steps.size(), steps);
    h.app.clipboard().write_text("");
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { commands::copy_selection(e, w, cx, true); });
    EXPECT_EQ(h.app.clipboard().read_text(), "ab");
    EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{""}) << "cut";
    EXPECT_EQ(tab().history().selection, std::vector<model::Id>{frame}) << "the frame stays";
    undo();
    EXPECT_EQ(cell_texts(0, 0), std::vector<std::string>{"ab"}) << "one Undo takes the cut back";
    EXPECT_EQ(selected(), "ab");
}

}  // namespace
}  // namespace quirel_app::editor::handlers
