#include <gtest/gtest.h>

#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/handlers/tests/documents/document_fixture.hpp"
#include "quirel_app/editor/handlers/view_closures.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"

namespace quirel_app::editor::testing {
namespace {

TEST_F(DocumentCommands, HelpMenuClosureClosesTheMenuAndTheButtonOpensIt) {
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.help_shown = true;
        workspace::toggle_help_menu(e, cx);
    });
    EXPECT_FALSE(read().help_shown);
    run([](Editor& e, gui::Window&, EditorContext& cx) { workspace::toggle_help_menu(e, cx); });
    EXPECT_TRUE(read().help_shown);
}

TEST_F(DocumentCommands, GlyphCellsTypeTheirUtf8AtTheCaretAsSteps) {
    h.app.set_global(ActiveEditor{editor.downgrade()});
    open();
    tab().caret = TextCaret{std::nullopt, 30, {1, 0}, {1, 0}};
    const auto length = [&] {
        const auto* story = layout::model::find_story(doc(), 30);
        return layout::model::paragraph_text(std::get<layout::model::Para>(story->blocks[1])).size();
    };
    const std::size_t before = length();
    glyph_cell_clicked(0x1F600, h.window(), h.app);
    h.app.run_until_idle();
    EXPECT_EQ(length(), before + 4);
    advance(std::chrono::seconds(1));
    glyph_cell_clicked(U'A', h.window(), h.app);
    h.app.run_until_idle();
    EXPECT_EQ(length(), before + 5);
    ASSERT_EQ(steps(), 3u);
    EXPECT_EQ(read().current()->history().steps[1].label.text(), "Typing");
    EXPECT_EQ(read().current()->history().steps[2].label.text(), "Typing");
}

struct Counted {
    static constexpr std::string_view action_name = "test::Counted";
};

TEST(PaletteRow, ClosesThePaletteAndRunsTheActionOnce) {
    int runs = 0;
    std::optional<gui::FocusHandle> focus;
    gui_kit::testing::KitHarness h(
        [&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            if (!focus) focus = cx.app().new_focus_handle();
            return gui::div()
                .id("page")
                .size_full()
                .track_focus(*focus)
                .on_action<Counted>([&](const Counted&, gui::Window&, gui::App&) { ++runs; })
                .into_element();
        },
        {600, 400});
    h.app.run_until_idle();
    h.window().focus(*focus);
    h.window().refresh();
    h.app.run_until_idle();
    gui_kit::DialogOptions options;
    options.content = [](gui::Window&, gui::App&) { return gui::div().id("palette").into_element(); };
    gui_kit::open_dialog(h.window(), h.app, std::move(options));
    h.app.run_until_idle();
    ASSERT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 1u);
    palette_row_clicked(gui::BoxedAction::of(Counted{}), h.window(), h.app);
    h.app.run_until_idle();
    EXPECT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 0u);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quirel_app::editor::testing
