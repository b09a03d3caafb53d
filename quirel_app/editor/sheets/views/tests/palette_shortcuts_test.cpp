#include <string>

#include "quirel_app/editor/sheets/views/tests/tool_sheets_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

std::size_t rows_shown(gui::Window& window) {
    std::size_t rows = 0;
    for (const gui::FrameNode& node : window.frame_record().nodes)
        if (node.id.starts_with("palette-row-")) ++rows;
    return rows;
}

struct Palette : ToolSheets {
    void open_palette() { act<quirel::CommandPalette>(on_command_palette); }
    void type(std::string_view text) {
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.app.run_until_idle();
        h.redraw();
    }
    void press_enter(gui::Modifiers modifiers = {}) {
        h.input().press("enter", modifiers);
        h.redraw();
    }
};

TEST_F(Palette, OpensBelowTheTopAndAnEmptyQueryRunsTheFirstCommand) {
    open_palette();
    ASSERT_EQ(dialogs(), 1u);
    const auto dialog = dialog_bounds();
    ASSERT_TRUE(dialog) << gui::headless::dump_tree(h.window());
    EXPECT_EQ(dialog->size.width, 640);
    EXPECT_EQ(dialog->origin.y, 80);
    EXPECT_EQ(rows_shown(h.window()), 12u) << gui::headless::dump_tree(h.window());
    EXPECT_EQ(texts("palette-row-0"), "New Document…|New Document|Ctrl+N");
    EXPECT_EQ(texts("palette-row-11"), "Convert Text to Table|Convert Text to Table");
    press_enter();
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(runs["NewDocument"], 1);
}

TEST_F(Palette, PageShowsTwelveAndEnterWithOrWithoutCtrlRunsTheFirstMatch) {
    for (const gui::Modifiers modifiers : {gui::Modifiers{}, gui::Modifiers{.control = true}}) {
        open_palette();
        type("page");
        EXPECT_EQ(rows_shown(h.window()), 12u);
        EXPECT_EQ(texts("palette-row-0").substr(0, 25), "Insert Cross-Reference…");
        press_enter(modifiers);
        EXPECT_EQ(dialogs(), 0u);
    }
    EXPECT_EQ(runs["InsertCrossRef"], 2);
}

TEST_F(Palette, NonsenseShowsNothingAndEnterKeepsItOpen) {
    open_palette();
    type("qqxyzzy");
    EXPECT_EQ(rows_shown(h.window()), 0u);
    press_enter();
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_TRUE(runs.empty());
}

TEST_F(Palette, ClickingTheThirdRowRunsItsCommandOnce) {
    open_palette();
    ASSERT_TRUE(click("palette-row-2"));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(runs["Save"], 1);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ToolSheets, ShortcutsListTheRowsWithKeys) {
    act<quirel::ShowShortcuts>(on_show_shortcuts);
    ASSERT_EQ(dialogs(), 1u);
    const std::string shown = texts("shortcuts-scroll");
    std::size_t pairs = 0;
    for (std::size_t at = 0; (at = shown.find('|', at)) != std::string::npos; ++at) ++pairs;
    EXPECT_EQ((pairs + 1) / 2, 56u) << shown;
    EXPECT_TRUE(shown.starts_with("New Document…|Ctrl+N|")) << shown;
    EXPECT_TRUE(shown.ends_with("|Zoom|Z")) << shown;
    EXPECT_NE(shown.find("Save As…|Ctrl+Shift+S"), std::string::npos);
    EXPECT_EQ(dialog_bounds()->size.width, 720);
}

}  // namespace
}  // namespace quirel_app::editor::testing
