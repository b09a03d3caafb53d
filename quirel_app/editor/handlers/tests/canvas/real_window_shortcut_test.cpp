#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/key_bindings.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/handlers/tests/real_editor_window.hpp"

namespace quirel_app::editor::testing {
namespace {

struct Probe {
    static constexpr std::string_view action_name = "test::Probe";
};

// The keystroke as xdotool presses it: "ctrl+alt+equal".
std::string xdotool_chord(const gui::Keystroke& keystroke) {
    static const std::map<std::string, std::string, std::less<>> named = {{"=", "equal"},
                                                                          {"-", "minus"},
                                                                          {"+", "plus"},
                                                                          {"[", "bracketleft"},
                                                                          {"]", "bracketright"},
                                                                          {";", "semicolon"},
                                                                          {"'", "apostrophe"},
                                                                          {"/", "slash"},
                                                                          {"\\", "backslash"},
                                                                          {",", "comma"},
                                                                          {".", "period"},
                                                                          {"enter", "Return"},
                                                                          {"backspace", "BackSpace"},
                                                                          {"delete", "Delete"},
                                                                          {"tab", "Tab"},
                                                                          {"escape", "Escape"},
                                                                          {"pageup", "Prior"},
                                                                          {"pagedown", "Next"}};
    std::string chord;
    if (keystroke.modifiers.control) chord += "ctrl+";
    if (keystroke.modifiers.alt) chord += "alt+";
    if (keystroke.modifiers.platform) chord += "super+";
    if (keystroke.modifiers.shift) chord += "shift+";
    const auto found = named.find(keystroke.key);
    return chord + (found != named.end() ? found->second : keystroke.key);
}

// Bindings that edit the text on purpose, take the frame away or leave the document are left out.
bool edits_text(std::string_view action) {
    for (std::string_view name :
         {"quirel::Cut", "quirel::Paste", "quirel::PasteInPlace", "quirel::InsertTable",
          "quirel::InsertPageNumber", "quirel::InsertFrameBreak", "quirel::CreateOutlines",
          "quirel::ShowStart", "quirel::NewDocument"})
        if (action == name) return true;
    return false;
}

// The paragraph "help even country" in frame 50; story 31's one cell, holding "2.05", in frame 51.
doc_format::DocumentState text_and_cell() {
    auto state = framed_state({"help even country"});
    auto& d = state.layout;
    layout::model::Story& story = d.stories.make_mut(1).make_mut();
    layout::model::Table table;
    table.columns = {200};
    table.rows = {24};
    layout::model::Cell cell;
    cell.paragraphs = {paragraph("2.05")};
    table.cells.push_back(std::move(cell));
    story.blocks = {table};
    layout::model::Item frame;
    frame.id = 51;
    frame.kind =
        layout::model::TextFrame{31, 1, 12.0, layout::model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = {36, 620, 400, 700};
    d.pages.make_mut(0).items.make_mut().push_back(frame);
    story.frames.push_back(frame.id);
    return state;
}

// Every chord of the catalogue held with Ctrl, Alt or Super, pressed on the X server with the caret in a
// paragraph and then in a table cell: X11 hands on the key's character as text too, and none of it
// may reach the story.
TEST_F(RealEditorWindow, NoShortcutOfTheCatalogueTypesItsKeyIntoAParagraphOrACell) {
    start(text_and_cell());
    if (IsSkipped() || HasFatalFailure()) return;
    int probes = 0;
    gui::bind_keys(*app_, {*gui::bind_key("f12", gui::BoxedAction::of(Probe{}))});
    auto probed =
        app_->on_action<Probe>(gui::DispatchPhase::Bubble, [&](const Probe&, gui::App&) { ++probes; });
    const auto texts = [&] {
        const auto& layout = editor.read(*app_).tabs[0].history().current_state().layout;
        const auto* para = std::get_if<layout::model::Para>(&layout.stories[0]->blocks[0]);
        const auto& table = std::get<layout::model::Table>(layout.stories[1]->blocks[0]);
        return std::pair(para ? layout::model::paragraph_text(*para) : std::string(),
                         layout::model::paragraph_text(table.cells[0].paragraphs[0]));
    };
    const auto before = texts();
    std::vector<std::string> chords;
    for (const gui::KeyBinding& binding : default_key_bindings()) {
        const gui::Keystroke& key = binding.keystrokes.front();
        if (binding.keystrokes.size() != 1 || edits_text(binding.action.name())) continue;
        if (key.modifiers.control || key.modifiers.alt || key.modifiers.platform)
            chords.push_back(xdotool_chord(key));
    }
    ASSERT_GT(chords.size(), 40u);
    for (const bool in_cell : {false, true}) {
        for (const std::string& chord : chords) {
            // The caret back in the middle of the text before each chord, the canvas focused.
            ASSERT_TRUE(editor.read(*app_).current()) << "the document went before " << chord;
            editor.update(*app_, [&](Editor& e, EditorContext& cx) {
                DocumentTab& tab = *e.current();
                const layout::model::TextPos at{0, 4};
                tab.caret.reset();
                tab.cell_selection.reset();
                if (in_cell) {
                    tab.cell_selection =
                        CellSelection{31, 0, 0, 0, std::nullopt, layout::model::TextPos{0, 2}};
                } else {
                    tab.caret = TextCaret{50, 30, at, at};
                }
                window().focus(e.canvas_focus);
                cx.notify();
            });
            ASSERT_TRUE(run_until([&] { return window().input_handler() != nullptr; })) << chord;
            // F12 after the chord: once it has acted, the chord's text (if any) was handled before it.
            const int probed_before = probes;
            ASSERT_TRUE(xdotool({"key", "--clearmodifiers", chord, "F12"}, [&] {
                return probes > probed_before;
            })) << chord;
            EXPECT_EQ(texts(), before) << (in_cell ? "in the cell, " : "in the paragraph, ") << chord;
        }
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
