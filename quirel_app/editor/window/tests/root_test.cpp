#include <gtest/gtest.h>

#include "doc/history.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "quirel_app/editor/window/app_menus.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "quirel_app/editor/window/title_bar_items.hpp"
#include "quirel_app/editor/window/title_texts.hpp"
#include "shell/app_info.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::window::testing {
namespace {

using RootTest = WindowFixture;

TEST_F(RootTest, WithoutADocumentTheTitleBarHasNoLeadingItemsAndNoExport) {
    EXPECT_EQ(h.window().title(), std::string(shell::app().display_name));
    for (const char* id : {"home", "undo", "redo", "export", "ai-connect-chip", "canvas"})
        EXPECT_FALSE(has(id)) << id;
    for (const char* id : {"mode-switch", "search", "help"}) EXPECT_TRUE(has(id)) << id;
    EXPECT_LT(node("mode-switch")->bounds.origin.x, node("search")->bounds.origin.x);
    EXPECT_LT(node("search")->bounds.origin.x, node("help")->bounds.origin.x);
}

TEST_F(RootTest, TheStatusFollowsTheHistory) {
    open(editor::testing::sample_state(), "Flyer");
    EXPECT_EQ(h.window().title(), read().current()->session.display_name);
    EXPECT_TRUE(read().current()->session.display_name.starts_with("Flyer"));
    EXPECT_TRUE(shows("Not saved yet"));
    EXPECT_TRUE(has("export"));
    run([](Editor& e, gui::Window&, EditorContext&) {
        auto& history = e.current()->history();
        doc::commit_step(history, &texts::UndoTexts::undo_move, e.current()->history().current_state(), {},
                         std::chrono::steady_clock::now());
        auto state = history.current_state();
        state.layout.pages.resize(4);
        doc::commit_step(history, &texts::UndoTexts::undo_pages_add, std::move(state), {},
                         std::chrono::steady_clock::now());
    });
    h.redraw();
    EXPECT_TRUE(shows("Edited"));
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->session.autosave.journal_written = true;
    });
    h.redraw();
    EXPECT_TRUE(shows("Edited, a copy is kept"));
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->session.file_path = "/tmp/flyer.quirel";
        e.current()->history().saved_step = e.current()->history().current_step;
    });
    h.redraw();
    EXPECT_TRUE(shows("Saved"));
}

TEST(TitleBarMenus, FoldOnlyWhenTheyWouldCrowdTheDocumentsName) {
    const struct {
        float viewport;
        float strip;
        bool folded;
    } cases[] = {{1400, 615, true}, {1920, 615, false}, {1920, 700, true}, {960, 100, false}};
    for (const auto& c : cases) EXPECT_EQ(fold_menu_strip(c.viewport, c.strip), c.folded) << c.viewport;
}

TEST_F(RootTest, AtTheFirstWindowSizeTheNameStateAndHistoryButtonsKeepApart) {
    install_app_menus(h.app);
    h.redraw();
    EXPECT_TRUE(has("app-menu-0"));  // no document: the full strip
    open(editor::testing::sample_state(), "Flyer");
    EXPECT_TRUE(has("app-menu"));
    EXPECT_FALSE(has("app-menu-0"));
    const auto name = node("doc-title")->bounds;
    const auto state = node("save-state")->bounds;
    // The whole name, in the title's 13 px semibold.
    const float whole =
        h.app.text_system().line_width("Flyer", gui::Font{gui::interface_font_families(), 600, false}, 13);
    EXPECT_GE(name.size.width, whole - 0.5f);
    EXPECT_LE(name.origin.x + name.size.width, state.origin.x);
    EXPECT_LE(state.origin.x + state.size.width, node("undo")->bounds.origin.x);
}

TEST_F(RootTest, UndoAndRedoNameTheirSteps) {
    open();
    EXPECT_TRUE(node("undo")->states.disabled);
    EXPECT_EQ(node("undo")->label, "Undo");
    EXPECT_EQ(node("redo")->label, "Redo");
    run([](Editor& e, gui::Window&, EditorContext&) {
        auto& history = e.current()->history();
        auto state = history.current_state();
        state.layout.pages.resize(5);
        doc::commit_step(history, &texts::UndoTexts::undo_pages_add, std::move(state), {},
                         std::chrono::steady_clock::now());
    });
    h.redraw();
    EXPECT_FALSE(node("undo")->states.disabled);
    EXPECT_EQ(node("undo")->label, "Undo Add pages");
    run([](Editor& e, gui::Window&, EditorContext&) { (void)doc::undo_step(e.current()->history()); });
    h.redraw();
    EXPECT_TRUE(node("undo")->states.disabled);
    EXPECT_FALSE(node("redo")->states.disabled);
    EXPECT_EQ(node("redo")->label, "Redo Add pages");
}

TEST_F(RootTest, TheHelpButtonOpensAndClosesTheHelpPanel) {
    ASSERT_TRUE(h.input().click("help"));
    h.redraw();
    ASSERT_TRUE(has("help-panel"));
    EXPECT_EQ(node("help-panel")->bounds.size.width, help_panel_width);
    EXPECT_TRUE(node("help")->states.selected);
    ASSERT_TRUE(h.input().click("help"));
    h.redraw();
    EXPECT_FALSE(has("help-panel"));
}

// Ten units a byte: the chip of the tests is 40 bytes wide.
float ten_a_byte(std::string_view text) {
    return 10.0f * static_cast<float>(text.size());
}

TEST(AiChip, NamesEachAssistantOnceAndSaysWhatItDoes) {
    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    shell::ai::Session session(nullptr);
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).text, "AI Connect on");
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).dot, "muted.foreground");
    session.connected = {{1, "Claude"}, {2, "Claude"}, {3, "Other"}};
    EXPECT_EQ(assistant_names(session), (std::vector<std::string>{"Claude", "Other"}));
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).text, fsi + "Claude" + pdi + " connected");
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).dot, "success.background");
    session.call_running = true;
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).text, fsi + "Claude" + pdi + " is working");
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).dot, "primary.background");
    // The one working is the one whose change is served.
    session.serving = {{3, 7}};
    EXPECT_EQ(ai_chip_look(session, ten_a_byte, 400).text, fsi + "Other" + pdi + " is working");
}

// The chip names an assistant as the approval dialog does.
TEST(AiChip, ShowsTheNameAsTheApprovalDialogDoes) {
    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    const struct {
        std::string name;
        std::string text;
    } cases[] = {
        {"\u3164\u3164", fsi + "Unnamed assistant" + pdi + " connected"},
        {" \u2800\u00A0", fsi + "Unnamed assistant" + pdi + " connected"},
        {"\u05D0\u05D1\u05D2 1", fsi + "\u05D0\u05D1\u05D2 1" + pdi + " connected"},
        // 40 bytes at most: the isolate's marks, "…" and " connected" take 19 of them.
        {std::string(64, 'W'), fsi + std::string(21, 'W') + "\u2026" + pdi + " connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell::ai::Session session(nullptr);
        session.connected = {{1, shell::SharedText(c.name)}};
        const std::string text = ai_chip_look(session, ten_a_byte, 400).text;
        EXPECT_EQ(text, c.text);
        EXPECT_LE(ten_a_byte(text), 400);
    }
}

}  // namespace
}  // namespace quirel_app::editor::window::testing
