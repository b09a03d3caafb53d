#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/key_bindings.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/text_input.hpp"

namespace gui_kit {
namespace {

TEST(TextEdit, EditsOnCharacterBoundaries) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t anchor, head;
        std::function<void(TextEdit&)> op;
        std::string expected_text;
        std::size_t expected_anchor, expected_head;
    };
    const Case cases[] = {
        {"backspace removes a whole character", "aé", 3, 3, [](TextEdit& e) { e.delete_backward(); }, "a", 1,
         1},
        {"delete removes a whole character", "éa", 0, 0, [](TextEdit& e) { e.delete_forward(); }, "a", 0, 0},
        {"backspace takes the selection", "hello", 1, 4, [](TextEdit& e) { e.delete_backward(); }, "ho", 1,
         1},
        {"left leaves a selection at its start", "hello", 1, 4, [](TextEdit& e) { e.move_left(false); },
         "hello", 1, 1},
        {"shift-right steps over a character", "éa", 0, 0, [](TextEdit& e) { e.move_right(true); }, "éa", 0,
         2},
        {"word left", "one two", 7, 7, [](TextEdit& e) { e.move_word_left(false); }, "one two", 4, 4},
        {"word right skips blanks first", "one two", 3, 3, [](TextEdit& e) { e.move_word_right(false); },
         "one two", 7, 7},
        {"replace puts the caret after", "abc", 1, 2, [](TextEdit& e) { e.replace_selection("XY"); }, "aXYc",
         3, 3},
        {"line end of a middle line", "ab\ncd\nef", 4, 4, [](TextEdit& e) { e.move_line_end(false); },
         "ab\ncd\nef", 5, 5},
        {"line start of a middle line", "ab\ncd\nef", 4, 4, [](TextEdit& e) { e.move_line_start(true); },
         "ab\ncd\nef", 4, 3},
        {"backspace at the start does nothing", "ab", 0, 0, [](TextEdit& e) { e.delete_backward(); }, "ab", 0,
         0},
        {"word at an offset", "say hello now", 6, 6, [](TextEdit& e) { e.select_word_at(6); },
         "say hello now", 4, 9},
        {"ctrl-backspace takes the word before", "one two", 7, 7,
         [](TextEdit& e) { e.delete_word_backward(); }, "one ", 4, 4},
        {"ctrl-backspace in a word takes its start", "one two", 6, 6,
         [](TextEdit& e) { e.delete_word_backward(); }, "one o", 4, 4},
        {"ctrl-delete takes the blanks and the word after", "one two", 3, 3,
         [](TextEdit& e) { e.delete_word_forward(); }, "one", 3, 3},
        {"ctrl-backspace takes the selection only", "one two", 5, 6,
         [](TextEdit& e) { e.delete_word_backward(); }, "one to", 5, 5},
        {"ctrl-backspace at the start does nothing", "one", 0, 0,
         [](TextEdit& e) { e.delete_word_backward(); }, "one", 0, 0},
    };
    for (const auto& c : cases) {
        TextEdit e{c.text, c.anchor, c.head};
        c.op(e);
        EXPECT_EQ(e.text, c.expected_text) << c.name;
        EXPECT_EQ(e.anchor, c.expected_anchor) << c.name;
        EXPECT_EQ(e.head, c.expected_head) << c.name;
    }
}

struct EditorCopy {
    static constexpr std::string_view action_name = "editor::Copy";
    friend bool operator==(const EditorCopy&, const EditorCopy&) = default;
};
struct EditorUndo {
    static constexpr std::string_view action_name = "editor::Undo";
    friend bool operator==(const EditorUndo&, const EditorUndo&) = default;
};

// A text input inside an editor that binds Ctrl+C and Ctrl+Z for itself.
struct InputFixture : ::testing::Test {
    std::optional<gui::Entity<InputState>> state;
    std::vector<InputEvent::Kind> events;
    int editor_copies = 0;
    int editor_undos = 0;
    gui::Subscription subscription;
    testing::KitHarness h{[this](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state) {
            state = cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app()); });
            subscription = cx.template subscribe<InputEvent, InputState>(
                *state, [this](testing::FunctionView&, gui::Entity<InputState>, const InputEvent& e,
                               gui::Context<testing::FunctionView>&) { events.push_back(e.kind); });
        }
        return gui::div()
            .key_context("Editor")
            .on_action<EditorCopy>([this](const EditorCopy&, gui::Window&, gui::App&) { ++editor_copies; })
            .on_action<EditorUndo>([this](const EditorUndo&, gui::Window&, gui::App&) { ++editor_undos; })
            .p(gui::px(10))
            .child(TextInput("field", *state).width(200))
            .into_element();
    }};
    InputFixture() {
        auto context = std::make_shared<const gui::KeyContextPredicate>("Editor");
        gui::bind_keys(h.app, {*gui::bind_key("ctrl-c", gui::BoxedAction::of(EditorCopy{}), context),
                               *gui::bind_key("ctrl-z", gui::BoxedAction::of(EditorUndo{}), context)});
    }
    const InputState& input() { return state->read(h.app); }
    void type(const char* text) {
        h.window().dispatch_text_input({text}, h.app);
        h.app.run_until_idle();
    }
};

constexpr gui::Modifiers ctrl{true, false, false, false, false};
constexpr gui::Modifiers shift{false, false, true, false, false};

TEST_F(InputFixture, EmitsChangeAndPressEnterAndFocusEvents) {
    auto in = h.input();
    ASSERT_TRUE(in.click("field"));
    type("hello");
    EXPECT_EQ(input().text(), "hello");
    in.press("enter");
    using K = InputEvent::Kind;
    EXPECT_EQ(events, (std::vector<K>{K::Focus, K::Change, K::PressEnter}));
    // A single-line input keeps no line break.
    type("a\nb");
    EXPECT_EQ(input().text(), "helloab");
    h.window().blur();
    h.redraw();
    EXPECT_EQ(events.back(), K::Blur);
}

TEST_F(InputFixture, SelectsCutsAndPastesThroughTheClipboard) {
    auto in = h.input();
    in.click("field");
    type("hello world");
    for (int i = 0; i < 5; ++i) in.press("left", shift);
    EXPECT_EQ(input().edit.selected(), "world");
    in.press("x", ctrl);
    EXPECT_EQ(input().text(), "hello ");
    EXPECT_EQ(h.clipboard->read_text(), "world");
    in.press("home");
    in.press("v", ctrl);
    EXPECT_EQ(input().text(), "worldhello ");
    in.press("a", ctrl);
    EXPECT_EQ(input().edit.selected(), "worldhello ");
    type("new");
    EXPECT_EQ(input().text(), "new");
}

// As in the page's text, Ctrl with Backspace or Delete takes a word; one Ctrl+Z brings it back.
TEST_F(InputFixture, CtrlBackspaceAndCtrlDeleteTakeAWordOfTheField) {
    auto in = h.input();
    in.click("field");
    type("say hello now");
    in.press("backspace", ctrl);
    EXPECT_EQ(input().text(), "say hello ");
    in.press("home");
    in.press("delete", ctrl);
    EXPECT_EQ(input().text(), " hello ");
    in.press("z", ctrl);
    EXPECT_EQ(input().text(), "say hello ");
    EXPECT_EQ(editor_undos, 0);
}

TEST_F(InputFixture, ASingleLineInputKeepsNoLineEndOfAnySystem) {
    auto in = h.input();
    in.click("field");
    h.clipboard->write_text("one\r\ntwo\rthree\n");
    in.press("v", ctrl);
    type("\r\nfour");
    EXPECT_EQ(input().text(), "onetwothreefour");
}

TEST_F(InputFixture, CtrlCInAFocusedInputCopiesAndSkipsTheEditorsBinding) {
    auto in = h.input();
    in.click("field");
    type("copy me");
    in.press("a", ctrl);
    in.press("c", ctrl);
    EXPECT_EQ(h.clipboard->read_text(), "copy me");
    EXPECT_EQ(editor_copies, 0);
    h.window().blur();
    h.redraw();
    in.press("c", ctrl);
    EXPECT_EQ(editor_copies, 1);
}

TEST_F(InputFixture, CtrlZAndCtrlShiftZStepThroughTheInputsOwnEditsBeforeTheEditors) {
    auto in = h.input();
    in.click("field");
    type("he");
    type("llo");
    in.press("left");
    type("X");
    h.clipboard->write_text("P");
    in.press("v", ctrl);
    ASSERT_EQ(input().text(), "hellXPo");
    const gui::Modifiers ctrl_shift{true, false, true, false, false};
    const std::pair<gui::Modifiers, const char*> steps[] = {
        {ctrl, "hellXo"},      {ctrl, "hello"},        {ctrl, ""},      {ctrl, ""},
        {ctrl_shift, "hello"}, {ctrl_shift, "hellXo"}, {ctrl, "hello"},
    };
    for (const auto& [modifiers, text] : steps) {
        in.press("z", modifiers);
        EXPECT_EQ(input().text(), text);
    }
    EXPECT_EQ(editor_undos, 1) << "with nothing left to undo, the key goes on to the editor";
    // Undo puts the caret back where it was; a new edit ends the redo; text set by the program
    // starts the history afresh.
    type("!");
    in.press("z", ctrl_shift);
    EXPECT_EQ(input().text(), "hell!o");
    state->update(h.app, [](InputState& s, auto&) { s.set_text("12 pt"); });
    in.press("z", ctrl);
    EXPECT_EQ(input().text(), "12 pt");
    EXPECT_EQ(editor_undos, 2);
    // Enter applies the typing: what it applied is the editor's to take back.
    type("0");
    in.press("enter");
    in.press("z", ctrl);
    EXPECT_EQ(input().text(), "12 pt0");
    EXPECT_EQ(editor_undos, 3);
}

// Revert, which Escape asks for as it leaves a field, takes back all of the input's typing at once, more
// steps than its undo keeps, and tells of the change once; the program's text is not the input's to take
// back. Ctrl+Shift+A selects nothing, leaving the caret where the selection's head was.
TEST_F(InputFixture, RevertTakesBackAllOfItsTypingAndCtrlShiftASelectsNothing) {
    auto in = h.input();
    ASSERT_TRUE(in.click("field"));
    state->update(h.app, [](InputState& s, auto&) { s.set_text("12 pt"); });
    in.press("a", ctrl);
    type("4");
    for (int i = 0; i < 120; ++i) {
        in.press("backspace");
        type("5");
    }
    events.clear();
    EXPECT_TRUE(h.window().dispatch_action(Revert{}, h.app));
    h.app.run_until_idle();
    EXPECT_EQ(input().text(), "12 pt");
    EXPECT_FALSE(input().edit.has_selection());
    EXPECT_EQ(events, std::vector<InputEvent::Kind>{InputEvent::Kind::Change});
    h.window().dispatch_action(Revert{}, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(input().text(), "12 pt");
    EXPECT_EQ(events.size(), 1u);

    in.press("left");
    in.press("left", shift);
    in.press("left", shift);
    ASSERT_EQ(input().edit.selected(), " p");
    in.press("a", gui::Modifiers{.control = true, .shift = true});
    EXPECT_FALSE(input().edit.has_selection());
    EXPECT_EQ(input().edit.head, 2u);
    EXPECT_EQ(input().text(), "12 pt");
}

TEST_F(InputFixture, ComposesWithAnInputMethodAndPlacesTheCaretByClick) {
    auto in = h.input();
    in.click("field");
    h.window().dispatch_composition({"に", 3}, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(input().marked, "に");
    EXPECT_EQ(input().text(), "");
    type("日本");
    EXPECT_EQ(input().marked, "");
    EXPECT_EQ(input().text(), "日本");
    // A click at the left edge of the text puts the caret before it.
    const auto field = *h.bounds("field");
    in.click_at({field.left() + input_padding_x + 1, field.center().y});
    EXPECT_EQ(input().edit.head, 0u);
}

TEST(TextInput, MultiLineGrowsWithItsLinesUpToTheLimit) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state)
            state = cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app(), true); });
        return gui::div().child(TextInput("notes", *state).growing(1, 3).width(200)).into_element();
    });
    auto in = h.input();
    in.click("notes");
    const float one_row = h.bounds("notes")->size.height;
    h.window().dispatch_text_input({"a"}, h.app);
    in.press("enter");
    h.window().dispatch_text_input({"b"}, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(state->read(h.app).text(), "a\nb");
    EXPECT_FLOAT_EQ(h.bounds("notes")->size.height, one_row + input_line_height);
    in.press("up");
    EXPECT_EQ(state->read(h.app).edit.head, 1u);
    for (int i = 0; i < 4; ++i) in.press("enter", shift);
    EXPECT_FLOAT_EQ(h.bounds("notes")->size.height, one_row + 2 * input_line_height);
}

// Ctrl+Home and Ctrl+End go past the other lines to the start and the end of the whole text, and
// with Shift select up to there.
TEST(TextInput, CtrlHomeAndCtrlEndReachTheWholeTextsStartAndEnd) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state) {
            state = cx.app().new_entity<InputState>([](auto& c) {
                InputState s(c.app(), true);
                s.set_text("first\nsecond\nthird");
                return s;
            });
        }
        return gui::div().child(TextInput("notes", *state).growing(1, 3).width(200)).into_element();
    });
    auto in = h.input();
    in.click("notes");
    const gui::Modifiers ctrl_shift{.control = true, .shift = true};
    const struct {
        const char* key;
        gui::Modifiers modifiers;
        std::size_t anchor, head;
    } steps[] = {
        {"home", ctrl, 0, 0},  {"right", {}, 1, 1},  {"end", ctrl_shift, 1, 18},
        {"end", ctrl, 18, 18}, {"left", {}, 17, 17}, {"home", ctrl_shift, 17, 0},
    };
    for (const auto& step : steps) {
        in.press(step.key, step.modifiers);
        const TextEdit& e = state->read(h.app).edit;
        EXPECT_EQ(e.anchor, step.anchor) << step.key;
        EXPECT_EQ(e.head, step.head) << step.key;
    }
}

TEST(TextInput, MultiLineTakesEachSystemsLineEndAsOneLineFeed) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state)
            state = cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app(), true); });
        return gui::div().child(TextInput("notes", *state).growing(1, 3).width(200)).into_element();
    });
    auto in = h.input();
    in.click("notes");
    h.clipboard->write_text("a\r\nb\rc\n");
    in.press("v", {true, false, false, false, false});
    EXPECT_EQ(state->read(h.app).text(), "a\nb\nc\n");
}

// A paragraph longer than the field wraps at its width; past the last row the field scrolls so the
// caret's line, and what is typed there, stay in view.
// The wheel scrolls a field of more lines than rows, and the view stays where it put it, the caret
// aside, until the caret moves: then it comes back to the caret.
TEST(TextInput, TheWheelScrollsAMultiLineFieldUntilTheCaretMoves) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state)
            state = cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app(), true); });
        return gui::div()
            .id("sheet")
            .h(gui::px(300))
            .overflow_y_scroll()
            .child(TextInput("notes", *state).growing(1, 5).width(300))
            .child(gui::div().h(gui::px(600)))
            .into_element();
    });
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    state->update(h.app, [&](InputState& s, auto& cx) {
        s.set_text(text);
        s.edit.move_to(0, false);
        cx.notify();
    });
    h.app.run_until_idle();
    h.redraw();
    // The first line whose text shows inside the field's box.
    const auto first_shown = [&] {
        const gui::Bounds box = *h.bounds("notes");
        for (const auto& n : h.window().frame_record().nodes)
            if (n.text.starts_with("line ") && n.bounds.top() >= box.top()) return n.text;
        return std::string("(none)");
    };
    const auto roll = [&](float lines) {
        const gui::Point inside = h.bounds("notes")->center();
        h.input().move_to(inside);
        h.input().scroll(inside, {0, lines});
        h.app.run_until_idle();
        h.redraw();
    };
    ASSERT_EQ(first_shown(), "line 0");
    const float top = h.bounds("notes")->top();
    roll(-4);
    EXPECT_EQ(first_shown(), "line 12") << "three lines a notch";
    EXPECT_EQ(state->read(h.app).edit.head, 0u) << "the caret stays";
    EXPECT_EQ(h.bounds("notes")->top(), top) << "the field took the wheel, not the sheet around it";
    roll(-1000);
    EXPECT_EQ(first_shown(), "line 96") << "down to the last lines, the empty one after them included";
    roll(2);
    EXPECT_EQ(first_shown(), "line 90");
    h.input().click("notes");
    h.input().press("down");
    h.app.run_until_idle();
    h.redraw();
    EXPECT_EQ(first_shown(), "line 90") << "a click in view moves the caret where the view is";
    h.input().press("home", {.control = true});
    h.app.run_until_idle();
    h.redraw();
    EXPECT_EQ(first_shown(), "line 0") << "the caret moved: the view follows it again";

    // The bar beside the lines: its thumb dragged to the foot shows the last lines, the caret where it
    // was, and a press above the thumb goes back the five rows the field shows.
    const auto mouse = [&](const gui::MouseEvent& e) {
        std::visit([&](const auto& event) { h.window().dispatch_mouse(event, h.app); }, e);
        h.app.run_until_idle();
        h.redraw();
    };
    const gui::Point grip = h.bounds("notes-bar-thumb")->center();
    const float foot = h.bounds("notes-bar")->bottom();
    mouse(gui::MouseDownEvent{gui::MouseButton::Left, grip, {}, 1, std::nullopt});
    mouse(gui::MouseMoveEvent{{grip.x, foot + 100}, gui::MouseButton::Left, {}});
    mouse(gui::MouseUpEvent{gui::MouseButton::Left, {grip.x, foot + 100}, {}, 1});
    EXPECT_EQ(first_shown(), "line 96");
    EXPECT_EQ(state->read(h.app).edit.head, 0u);
    mouse(gui::MouseDownEvent{
        gui::MouseButton::Left, {grip.x, h.bounds("notes-bar")->top() + 2}, {}, 1, std::nullopt});
    EXPECT_EQ(first_shown(), "line 91");
    EXPECT_EQ(state->read(h.app).edit.head, 0u) << "a press on the bar is not one in the text";
}

TEST(TextInput, MultiLineWrapsLongLinesAtItsWidthAndKeepsTheCaretInView) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state)
            state = cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app(), true); });
        return gui::div().child(TextInput("notes", *state).growing(1, 3).width(200)).into_element();
    });
    auto in = h.input();
    in.click("notes");
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "word" + std::to_string(i) + " and more ";
    paragraph += "last";
    h.window().dispatch_text_input({paragraph}, h.app);
    h.app.run_until_idle();
    h.redraw();
    const gui::Bounds box = *h.bounds("notes");
    EXPECT_FLOAT_EQ(box.size.height, 3 * input_line_height + 2 * input_padding_y + 2) << "three rows";
    // Every line drawn inside the field, and together they are the paragraph.
    std::vector<const gui::FrameNode*> lines;
    const auto& nodes = h.window().frame_record().nodes;
    const int field = static_cast<int>(h.window().frame_record().find("notes") - nodes.data());
    for (const auto& n : nodes) {
        int up = n.parent;
        while (up != -1 && up != field) up = nodes[static_cast<std::size_t>(up)].parent;
        if (up == field && !n.text.empty()) lines.push_back(&n);
    }
    ASSERT_GT(lines.size(), 3u);
    std::string rejoined;
    for (const gui::FrameNode* line : lines) {
        const float width = h.app.text_system().line_width(
            line->text, gui::Font{h.window().text_style().families, 400, false}, input_font_size);
        EXPECT_LE(line->bounds.left() + width, box.right() - input_padding_x + 1) << line->text;
        rejoined += (rejoined.empty() ? "" : " ") + line->text;
    }
    EXPECT_EQ(rejoined + " ", paragraph + " ");
    // The last line, with the caret, is the one shown in the last row.
    const gui::FrameNode* last = lines.back();
    EXPECT_TRUE(last->text.ends_with("last"));
    EXPECT_GE(last->bounds.top(), box.top());
    EXPECT_LE(last->bounds.bottom(), box.bottom() + 0.5f);
    h.window().dispatch_text_input({"ly"}, h.app);
    h.app.run_until_idle();
    EXPECT_TRUE(state->read(h.app).text().ends_with("lastly"));
    // Up goes to the wrapped line above, inside the same paragraph.
    const std::size_t end = state->read(h.app).edit.head;
    in.press("up");
    const std::size_t above = state->read(h.app).edit.head;
    EXPECT_LT(above, end);
    EXPECT_GT(above, 0u);
    EXPECT_EQ(state->read(h.app).text().find('\n'), std::string::npos);
}

TEST(TextInput, TypingGoesToTheFocusedInputOfSeveral) {
    std::vector<gui::Entity<InputState>> states;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        while (states.size() < 3)
            states.push_back(cx.app().new_entity<InputState>([](auto& c) { return InputState(c.app()); }));
        auto column = gui::div().flex_col();
        for (std::size_t i = 0; i < states.size(); ++i)
            std::move(column).child(TextInput("field-" + std::to_string(i), states[i]).width(200));
        return std::move(column).into_element();
    });
    for (const std::size_t target : {0u, 1u}) {
        ASSERT_TRUE(h.input().click("field-" + std::to_string(target)));
        h.window().dispatch_text_input({"x"}, h.app);
        h.app.run_until_idle();
        for (std::size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(states[i].read(h.app).text(), i <= target ? "x" : "") << target << " " << i;
    }
}

TEST(TextInput, TextGivenBeforeTheFirstLayoutStartsAtTheLeft) {
    std::optional<gui::Entity<InputState>> state;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>& cx) {
        if (!state) {
            state = cx.app().new_entity<InputState>([](auto& c) {
                InputState s(c.app());
                s.set_text("1D3557");
                return s;
            });
        }
        return gui::div().child(TextInput("hex", *state).width(200)).into_element();
    });
    h.redraw();
    EXPECT_EQ(state->read(h.app).scroll_x, 0);
}

}  // namespace
}  // namespace gui_kit
