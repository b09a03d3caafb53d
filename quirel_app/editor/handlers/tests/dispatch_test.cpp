#include <gtest/gtest.h>

#include <ostream>
#include <typeindex>

#include "gui/key_bindings.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/text_input.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/actions/field_key_bindings.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/listeners/root_listeners.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

// A root of Div's shape that keeps what is added to it.
struct RecordingRoot {
    struct Entry {
        std::type_index type;
        gui::DispatchPhase phase;
        std::function<void(const void*, gui::Window&, gui::App&)> call;
    };
    std::vector<Entry> entries;

    template <typename A>
    RecordingRoot&& on_action(std::function<void(const A&, gui::Window&, gui::App&)> f,
                              gui::DispatchPhase phase) && {
        entries.push_back(
            {typeid(A), phase, [f = std::move(f)](const void* a, gui::Window& w, gui::App& app) {
                 f(*static_cast<const A*>(a), w, app);
             }});
        return std::move(*this);
    }
};

// An editor window: the root in QuirelEditor around the canvas in QuirelCanvas, or QuirelText while
// the tab has a caret or works in a table; the canvas has the focus.
struct Dispatch : testing::EditorFixture {
    gui::FocusHandle root_focus = h.app.new_focus_handle();
    gui::FocusHandle canvas_focus = editor.read(h.app).canvas_focus;
    int inner_undos = 0;
    bool inner_listener = false;
    bool canvas_keys = false;
    // A panel's text field beside the canvas, when set.
    std::optional<gui::Entity<gui_kit::InputState>> field;
    // A panel's number field for the left edge of frame 10, when set.
    bool number_field = false;
    gui::Entity<gui::testing::FunctionView> root_view =
        h.app.new_entity<gui::testing::FunctionView>([this](gui::Context<gui::testing::FunctionView>&) {
            return gui::testing::FunctionView{[this](gui::Window&,
                                                     gui::Context<gui::testing::FunctionView>& fcx) {
                return editor.update(fcx.app(), [&](Editor& e, EditorContext& cx) {
                    auto canvas = gui::div()
                                      .id("canvas")
                                      .size_full()
                                      .key_context(e.current() && (e.current()->caret ||
                                                                   text::working_in_table(*e.current()))
                                                       ? "QuirelText"
                                                       : "QuirelCanvas")
                                      .track_focus(canvas_focus);
                    if (canvas_keys)
                        canvas = std::move(canvas).on_key_down(
                            [this](const gui::KeyDownEvent& k, gui::Window& w, gui::App& app) {
                                editor.update(app, [&](Editor& e, EditorContext& ecx) {
                                    handlers::on_canvas_key(e, k, w, ecx);
                                });
                            });
                    if (inner_listener)
                        canvas = std::move(canvas).on_action<quirel::Undo>(
                            [this](const quirel::Undo&, gui::Window&, gui::App&) { ++inner_undos; });
                    auto root = gui::div()
                                    .id("editor-root")
                                    .size_full()
                                    .key_context("QuirelEditor")
                                    .track_focus(root_focus)
                                    .child(std::move(canvas));
                    if (field) std::move(root).child(gui_kit::TextInput("panel-field", *field).width(120));
                    if (number_field)
                        std::move(root).child(widgets::NumField{.value = left_edge(*e.current()),
                                                                .id = "left-edge",
                                                                .on_change = move_left_edge()});
                    // As the editor's root: Escape left by a panel goes back to the canvas, and a quit
                    // applies a field's typing.
                    root = listeners::escape_to_canvas(register_editor_actions(std::move(root), cx),
                                                       editor.downgrade());
                    return apply_field_typing_before_quit(std::move(root), editor.downgrade()).into_element();
                });
            }};
        });

    Dispatch() {
        gui::bind_keys(h.app, default_key_bindings());
        h.window().set_root(gui::AnyView(root_view));
        open();
        for (int i = 0; i < 2; ++i) {
            run([&](Editor& e, gui::Window& w, EditorContext& cx) {
                object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                            [](doc_format::DocumentState& s) -> EditResult {
                                ++s.layout.next_id;
                                return {};
                            });
            });
        }
        redraw();
        h.window().focus(canvas_focus);
        redraw();
    }
    void redraw() {
        h.window().refresh();
        h.app.run_until_idle();
    }
    static double left_edge(const DocumentTab& t) {
        return (*t.history().current_state().layout.pages[0].items)[0].bounds.x0;
    }
    widgets::NumChange move_left_edge() {
        return [this](double x, gui::Window&, gui::App&) {
            run([&](Editor& e, gui::Window& w, EditorContext& cx) {
                object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                            [x](doc_format::DocumentState& s) -> EditResult {
                                s.layout.pages.make_mut(0).items.make_mut()[0].bounds.x0 = x;
                                return {};
                            });
            });
        };
    }
    std::size_t step() { return read().tabs[0].history().current_step; }
};

TEST_F(Dispatch, TheRootHolds179ListenersCloseDocumentLast) {
    RecordingRoot root = run([](Editor&, gui::Window&, EditorContext& cx) {
        return register_editor_actions(RecordingRoot{}, cx);
    });
    ASSERT_EQ(root.entries.size(), 179u);
    EXPECT_EQ(root.entries.front().type, std::type_index(typeid(quirel::ExportPdf)));
    EXPECT_EQ(root.entries[177].type, std::type_index(typeid(quirel::SaveAs)));
    EXPECT_EQ(root.entries.back().type, std::type_index(typeid(shell::CloseDocument)));
    std::set<std::type_index> types;
    for (const auto& entry : root.entries) {
        types.insert(entry.type);
        EXPECT_EQ(entry.phase, gui::DispatchPhase::Bubble);
    }
    EXPECT_EQ(types.size(), 179u);
    // The entries hold the editor weakly: released, a listener does nothing.
    const quirel::Undo undo;
    root.entries[3].call(&undo, h.window(), h.app);
    EXPECT_EQ(step(), 1u);
    editor = {};
    h.app.run_until_idle();
    root.entries[3].call(&undo, h.window(), h.app);
}

TEST_F(Dispatch, CtrlZUndoesOnceInTheBubblePhaseAndCtrlShiftZRedoes) {
    int app_capture = 0, app_bubble = 0;
    auto capture = h.app.on_action<quirel::Undo>(gui::DispatchPhase::Capture,
                                                 [&](const quirel::Undo&, gui::App&) { ++app_capture; });
    auto bubble = h.app.on_action<quirel::Undo>(gui::DispatchPhase::Bubble,
                                                [&](const quirel::Undo&, gui::App&) { ++app_bubble; });
    h.input().press("z", {.control = true});
    EXPECT_EQ(step(), 1u) << "one undo of two edits";
    EXPECT_EQ(app_capture, 1) << "dispatched once";
    EXPECT_EQ(app_bubble, 0) << "the editor's root took it";
    h.input().press("z", {.control = true, .shift = true});
    EXPECT_EQ(step(), 2u);
}

TEST_F(Dispatch, AnInnerListenerTakesTheAction) {
    inner_listener = true;
    redraw();
    h.input().press("z", {.control = true});
    EXPECT_EQ(inner_undos, 1);
    EXPECT_EQ(step(), 2u);
}

TEST_F(Dispatch, AReleasedEditorDoesNothing) {
    const auto weak = editor.downgrade();
    auto listener = editor_listener<quirel::Undo, &on_undo>(weak);
    editor = {};
    h.app.run_until_idle();
    listener(quirel::Undo{}, h.window(), h.app);
    EXPECT_FALSE(weak.upgrade());
}

TEST_F(Dispatch, ToolLettersHoldInTheCanvasButNotWhileTyping) {
    int selects = 0;
    auto watch = h.app.on_action<quirel::ToolSelect>(
        gui::DispatchPhase::Capture, [&](const quirel::ToolSelect&, gui::App&) { ++selects; });
    h.input().press("v");
    EXPECT_EQ(selects, 1);
    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    redraw();
    h.input().press("v");
    EXPECT_EQ(selects, 1);
}

TEST_F(Dispatch, TabWithCtrlOrSuperKeepsTheFocusInTheTextOrCellAndTypesNothing) {
    canvas_keys = true;
    const std::size_t steps = tab().history().steps.size();
    for (const bool in_cell : {false, true}) {
        if (in_cell) {
            tab().caret.reset();
            tab().cell_selection = CellSelection{31, 0, 0, 0, std::nullopt, layout::model::TextPos{0, 0}};
        } else {
            tab().caret = TextCaret{std::nullopt, 30, {1, 2}, {1, 2}};
        }
        redraw();
        for (const gui::Modifiers m : {gui::Modifiers{.control = true}, gui::Modifiers{.platform = true},
                                       gui::Modifiers{.control = true, .shift = true}}) {
            h.input().press("tab", m);
            EXPECT_TRUE(canvas_focus.is_focused(h.window())) << (in_cell ? "cell" : "text");
        }
        EXPECT_EQ(tab().history().steps.size(), steps) << (in_cell ? "cell" : "text");
    }
}

// In a table cell the keys work as in body text, through the same bindings: Ctrl+Shift+Left selects a
// word that Bold then takes alone, Shift+Enter breaks the line, Ctrl+A selects the cell's text, and each
// Undo takes one back.
TEST_F(Dispatch, TheTextKeysAndCommandsActOnTheTextSelectedInACell) {
    canvas_keys = true;
    tab().caret.reset();
    tab().cell_selection = CellSelection{31, 0, 0, 0, std::nullopt, layout::model::TextPos{0, 0}};
    run([](Editor& e, gui::Window& w, EditorContext& cx) { text::type_in_cell(e, "one two", w, cx); });
    redraw();
    const auto cell = [&] {
        const auto& table = std::get<layout::model::Table>(
            read().tabs[0].history().current_state().layout.stories[1]->blocks[0]);
        std::vector<std::pair<std::string, bool>> runs;
        for (const layout::model::Para& para : table.cells.at(0).paragraphs)
            for (const layout::model::Run& run : para.runs)
                runs.emplace_back(run.text, run.props->font && run.props->font->weight >= 600);
        return runs;
    };
    const auto selected = [&] {
        return run([](Editor& e, gui::Window&, EditorContext&) { return text::cell_selected_text(e); });
    };
    using Runs = std::vector<std::pair<std::string, bool>>;
    h.input().press("left", {.control = true, .shift = true});
    EXPECT_EQ(selected(), "two");
    h.input().press("b", {.control = true, .shift = true});
    EXPECT_EQ(cell(), (Runs{{"one ", false}, {"two", true}}));
    h.input().press("right");
    h.input().press("enter", {.shift = true});
    EXPECT_EQ(cell(), (Runs{{"one ", false}, {"two\u2028", true}})) << "a line break, as in body text";
    h.input().press("a", {.control = true});
    EXPECT_EQ(selected(), "one two\u2028");
    EXPECT_TRUE(canvas_focus.is_focused(h.window()));
    h.input().press("z", {.control = true});
    EXPECT_EQ(cell(), (Runs{{"one ", false}, {"two", true}}));
    h.input().press("z", {.control = true});
    EXPECT_EQ(cell(), (Runs{{"one two", false}}));
}

// Ctrl+Z in a panel's field undoes the field's typing first; the keys of commands that would change the
// document's text do nothing there; other commands still run.
TEST_F(Dispatch, KeysTypedInAPanelFieldStayInTheField) {
    gui_kit::bind_kit_keys(h.app);
    gui::bind_keys(h.app, field_key_bindings(default_key_bindings()));
    field = h.app.new_entity<gui_kit::InputState>([](auto& c) { return gui_kit::InputState(c.app()); });
    redraw();
    ASSERT_TRUE(h.input().click("panel-field"));
    h.window().dispatch_text_input({"12"}, h.app);
    std::map<std::string, int> reached;
    std::vector<gui::Subscription> watches;
    const auto watch = [&]<typename A>(A) {
        watches.push_back(h.app.on_action<A>(gui::DispatchPhase::Capture, [&](const A&, gui::App&) {
            ++reached[std::string(A::action_name)];
        }));
    };
    watch(quirel::Undo{});
    watch(quirel::Bold{});
    watch(quirel::Italic{});
    watch(quirel::Underline{});
    watch(quirel::InsertTable{});
    watch(quirel::InsertPageNumber{});
    watch(quirel::PasteInPlace{});
    watch(quirel::FitPage{});

    h.input().press("z", {.control = true});
    EXPECT_EQ(field->read(h.app).text(), "");
    EXPECT_EQ(step(), 2u) << "the document's typing is not undone";
    const std::pair<const char*, gui::Modifiers> keys[] = {
        {"b", {.control = true, .shift = true}},
        {"i", {.control = true, .shift = true}},
        {"u", {.control = true, .shift = true}},
        {"t", {.control = true, .alt = true, .shift = true}},
        {"n", {.control = true, .alt = true, .shift = true}},
        {"v", {.control = true, .alt = true, .shift = true}},
    };
    for (const auto& [key, modifiers] : keys) h.input().press(key, modifiers);
    h.input().press("0", {.control = true});
    EXPECT_EQ(reached, (std::map<std::string, int>{{std::string(quirel::FitPage::action_name), 1}}));
    EXPECT_TRUE(field->read(h.app).focus.is_focused(h.window()));
    // With none of its own typing left, the field lets Ctrl+Z undo the document.
    h.input().press("z", {.control = true});
    EXPECT_EQ(reached[std::string(quirel::Undo::action_name)], 1);
    EXPECT_EQ(step(), 1u);
}

// What a key left behind in the Dispatch fixture's window with a panel field. Before it, the field shows
// "12", frame 10 is selected and, but on the canvas, the caret holds "cd" of story 30; in the field "5" is
// typed and selected.
struct KeyOutcome {
    std::string field_text = "12";
    bool field_selection = false;
    bool field_focused = false;
    std::size_t selected = 1;
    std::optional<layout::model::TextPos> caret_from = layout::model::TextPos{1, 0};
    std::size_t pages = 3;
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const KeyOutcome& o) {
        out << "field \"" << o.field_text << "\"" << (o.field_selection ? " selected" : "")
            << (o.field_focused ? " focused" : "") << ", " << o.selected << " selected, caret ";
        if (o.caret_from) {
            out << "from " << o.caret_from->paragraph << ":" << o.caret_from->offset;
        } else {
            out << "none";
        }
        return out << ", " << o.pages << " pages";
    }
};

// What a shortcut means depends on the focus. A panel's field keeps the keys it has a meaning for: Select
// All and Select Nothing act on its text, and Escape drops its typing and hands the keys back to the
// canvas, the caret where it was. In the canvas's text and on the canvas they act on the document. Add
// Page means nothing in a field and adds the page from anywhere, the field's typing left as it was.
TEST_F(Dispatch, EachShortcutActsWhereTheFocusIs) {
    gui_kit::bind_kit_keys(h.app);
    gui::bind_keys(h.app, field_key_bindings(default_key_bindings()));
    field = h.app.new_entity<gui_kit::InputState>([](auto& c) { return gui_kit::InputState(c.app()); });
    using layout::model::TextPos;
    enum class Focus { field, text, canvas };
    using Outcome = KeyOutcome;
    struct Case {
        const char* key;
        gui::Modifiers modifiers;
        Focus focus;
        Outcome outcome;
    };
    constexpr gui::Modifiers ctrl{.control = true}, ctrl_shift{.control = true, .shift = true}, none{};
    const Outcome typed{.field_text = "125", .field_selection = true, .field_focused = true};
    const Case cases[] = {
        {"a", ctrl, Focus::field, typed},
        {"a", ctrl_shift, Focus::field, {.field_text = "125", .field_focused = true}},
        {"p",
         ctrl_shift,
         Focus::field,
         {.field_text = "125", .field_selection = true, .field_focused = true, .pages = 4}},
        {"escape", none, Focus::field, {}},
        {"a", ctrl, Focus::text, {.caret_from = TextPos{0, 0}}},
        {"a", ctrl_shift, Focus::text, {.selected = 0, .caret_from = std::nullopt}},
        {"p", ctrl_shift, Focus::text, {.pages = 4}},
        {"escape", none, Focus::text, {.caret_from = std::nullopt}},
        {"a", ctrl, Focus::canvas, {.selected = 2, .caret_from = std::nullopt}},
        {"a", ctrl_shift, Focus::canvas, {.selected = 0, .caret_from = std::nullopt}},
        {"p", ctrl_shift, Focus::canvas, {.caret_from = std::nullopt, .pages = 4}},
        {"escape", none, Focus::canvas, {.selected = 0, .caret_from = std::nullopt}},
    };
    const std::size_t start = step();
    for (const Case& c : cases) {
        const std::string name = std::string(c.modifiers.control ? "Ctrl+" : "") +
                                 (c.modifiers.shift ? "Shift+" : "") + c.key + " in the " +
                                 (c.focus == Focus::field  ? "field"
                                  : c.focus == Focus::text ? "text"
                                                           : "canvas");
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            step_history_to(e, start, w, cx);
            e.current()->current_page = 0;
            set_selection(e, {10}, cx);
            e.current()->caret.reset();
            if (c.focus != Focus::canvas) e.current()->caret = TextCaret{std::nullopt, 30, {1, 0}, {1, 2}};
        });
        field->update(h.app, [](gui_kit::InputState& s, auto&) { s.set_text("12"); });
        redraw();
        if (c.focus == Focus::field) {
            ASSERT_TRUE(h.input().click("panel-field"));
            h.input().press("end");
            h.window().dispatch_text_input({"5"}, h.app);
            h.input().press("left", {.shift = true});
        } else {
            h.window().focus(canvas_focus);
        }
        redraw();
        h.input().press(c.key, c.modifiers);
        redraw();
        const gui_kit::InputState& in = field->read(h.app);
        const DocumentTab& t = *read().current();
        const Outcome seen{in.text(),
                           in.edit.has_selection(),
                           in.focus.is_focused(h.window()),
                           selection_ids(read()).size(),
                           t.caret ? std::optional(t.caret->anchor) : std::nullopt,
                           t.history().current_state().layout.pages.size()};
        EXPECT_EQ(seen, c.outcome) << name;
        EXPECT_NE(seen.field_focused, canvas_focus.is_focused(h.window())) << name;
    }
}

// A document command run from a number field acts on the document with the field's typing applied, as
// Enter applies it: one step before the command's own, and leaving the field afterwards adds none. A
// field that was not typed in applies nothing.
TEST_F(Dispatch, ACommandFromANumberFieldAppliesItsTypingFirstAndOnce) {
    gui_kit::bind_kit_keys(h.app);
    gui::bind_keys(h.app, field_key_bindings(default_key_bindings()));
    number_field = true;
    struct Case {
        const char* name;
        const char* typed;
        std::function<void()> command;
        double left_edge;
        std::size_t pages;
        std::size_t steps;
        std::size_t prompts;
    };
    const auto press = [this](const char* key, gui::Modifiers m) {
        return [=, this] { h.input().press(key, m); };
    };
    const Case cases[] = {
        {"Add Page", "30", press("p", {.control = true, .shift = true}), 30, 4, 2, 0},
        {"Fit Page", "30", press("0", {.control = true}), 30, 3, 1, 0},
        {"Close", "30", [this] { h.window().dispatch_action(shell::CloseDocument{}, h.app); }, 30, 3, 1, 1},
        // The application asks about unsaved documents after the dispatch.
        {"Quit", "30",
         [&] { EXPECT_FALSE(h.window().dispatch_action(shell::Quit{}, h.app)) << "the quit goes on"; }, 30, 3,
         1, 0},
        {"Add Page untyped", nullptr, press("p", {.control = true, .shift = true}), 0, 4, 1, 0},
    };
    const std::size_t start = step();
    for (const Case& c : cases) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { step_history_to(e, start, w, cx); });
        log->prompts.clear();
        redraw();
        ASSERT_TRUE(h.input().click("left-edge")) << c.name;
        if (c.typed) {
            h.input().press("a", {.control = true});
            h.window().dispatch_text_input({c.typed}, h.app);
        }
        redraw();
        c.command();
        redraw();
        const DocumentTab& t = *read().current();
        EXPECT_EQ(left_edge(t), c.left_edge) << c.name;
        EXPECT_EQ(t.history().current_state().layout.pages.size(), c.pages) << c.name;
        EXPECT_EQ(log->prompts.size(), c.prompts) << c.name;
        // Leaving the field applies nothing more.
        h.window().focus(canvas_focus);
        redraw();
        redraw();
        EXPECT_EQ(step(), start + c.steps) << c.name;
        if (c.steps == 2) {
            h.input().press("z", {.control = true});
            EXPECT_EQ(read().current()->history().current_state().layout.pages.size(), 3u) << c.name;
            EXPECT_EQ(left_edge(*read().current()), c.left_edge) << c.name << ": the typing came first";
        }
    }
}

TEST_F(Dispatch, CloseDocumentRemovesASavedTabAndAsksAboutAnUnsavedOne) {
    EXPECT_TRUE(h.window().dispatch_action(shell::CloseDocument{}, h.app));
    h.app.run_until_idle();
    ASSERT_EQ(log->prompts.size(), 1u);
    EXPECT_EQ(read().tabs.size(), 1u);
    auto resume = std::move(log->prompts[0].resume);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { resume(e, w, cx); });
    EXPECT_TRUE(read().tabs.empty());
    open();
    redraw();
    h.window().focus(canvas_focus);
    h.window().dispatch_action(shell::CloseDocument{}, h.app);
    EXPECT_TRUE(read().tabs.empty()) << "a saved document closes without a question";
    EXPECT_EQ(log->prompts.size(), 1u);
}

}  // namespace
}  // namespace quirel_app::editor
