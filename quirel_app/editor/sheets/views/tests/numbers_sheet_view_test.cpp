#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheets/views/numbers_sheet_view.hpp"
#include "texts/tests/language_guard.hpp"

namespace quirel_app::editor::sheets {
namespace {

struct NumbersSheetView : texts::LanguageTest {
    std::optional<std::vector<double>> applied;
    int calls = 0;
    gui::Entity<NumbersSheet> sheet;
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return gui::div().into_element(); },
        {420, 400}};

    void SetUp() override { NumbersSheet::draw = numbers_sheet_render; }
    void TearDown() override { NumbersSheet::draw = nullptr; }
    void open(std::optional<std::string> note) {
        NumbersSheet made{.title = "Step and Repeat…",
                          .description = std::move(note),
                          .fields = {{"How many", 3, std::nullopt, 0}, {"Across", 10, "mm", 1}},
                          .apply_label = "Apply",
                          .on_apply = [this](std::span<const double> values, gui::Window&, gui::App&) {
                              applied = std::vector<double>(values.begin(), values.end());
                              ++calls;
                          }};
        sheet = h.app.new_entity<NumbersSheet>([&](gui::Context<NumbersSheet>&) { return std::move(made); });
        // In a dialog, as every sheet is: Enter in a field presses the dialog's default button.
        gui_kit::DialogOptions options;
        options.width = 420;
        options.content = [view = gui::AnyView(sheet)](gui::Window&, gui::App&) {
            return view.into_element();
        };
        gui_kit::open_dialog(h.window(), h.app, std::move(options));
        h.redraw();
    }
    std::string texts(std::string_view id) { return gui_kit::testing::texts_under(h.window(), id); }
};

TEST_F(NumbersSheetView, OkHandsTheUnchangedStartingValuesInRowOrder) {
    open(std::string());
    EXPECT_NE(h.window().frame_record().find("numbers-0"), nullptr);
    EXPECT_NE(h.window().frame_record().find("numbers-1"), nullptr);
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, (std::vector<double>{3, 10}));
    EXPECT_EQ(calls, 1);
}

TEST_F(NumbersSheetView, CancelNeverCallsBack) {
    open("Makes copies of the selection, each moved a little further.");
    ASSERT_TRUE(h.input().click("sheet-cancel"));
    h.redraw();
    EXPECT_EQ(calls, 0);
}

TEST_F(NumbersSheetView, ATypedValueIsHandedAsEntered) {
    open(std::nullopt);
    ASSERT_TRUE(h.input().click("numbers-1"));
    h.input().press("a", gui::Modifiers{.control = true});
    h.window().dispatch_text_input({"-2.5"}, h.app);
    h.window().blur();
    h.redraw();
    h.redraw();
    ASSERT_TRUE(h.input().click("sheet-ok"));
    h.redraw();
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, (std::vector<double>{3, -2.5}));
}

TEST_F(NumbersSheetView, TypingGoesToTheFirstFieldAndEnterIsOk) {
    open(std::nullopt);
    // No click first: the sheet opens with the first number selected, so typing replaces it.
    h.window().dispatch_text_input({"7"}, h.app);
    h.input().press("enter");
    h.redraw();
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, (std::vector<double>{7, 10}));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quirel_app::editor::sheets
