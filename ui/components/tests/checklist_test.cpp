#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/checklist.hpp"
#include "ui/components/tests/probes.hpp"

namespace ui::components::checklist {
namespace {

struct ChecklistFixture : ::testing::Test {
    std::vector<ChecklistItem> items{
        {"Pick a template", true}, {"Add your text", false}, {"Export a PDF", true}};
    bool closable = true;
    int closed = 0;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            Checklist card{items, "guide", "First steps", "Double-click a text frame to type."};
            if (closable)
                card.on_close =
                    std::make_shared<const OnClose>([this](gui::Window&, gui::App&) { ++closed; });
            return gui::div().p(gui::px(16)).child(std::move(card)).into_element();
        },
        {400, 360}};
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    bool shows(std::string_view text) {
        return dump().find("'" + std::string(text) + "'") != std::string::npos;
    }
};

TEST_F(ChecklistFixture, TheFirstUndoneRowIsCurrentAndAloneShowsTheHint) {
    EXPECT_EQ(current_row(items), 1u);
    EXPECT_EQ(current_row({}), std::nullopt);
    EXPECT_TRUE(shows("2"));   // the current row's number
    EXPECT_FALSE(shows("3"));  // a done row shows its tick instead
    EXPECT_TRUE(shows("Double-click a text frame to type."));
    EXPECT_FALSE(h.bounds("guide-done"));
    // The hint sits under row 2, above row 3.
    float hint_y = -1, row3_y = -1;
    for (const auto& node : h.window().frame_record().nodes) {
        if (node.text == "Double-click a text frame to type.") hint_y = node.bounds.top();
        if (node.text == "Export a PDF") row3_y = node.bounds.top();
    }
    EXPECT_GT(hint_y, 0);
    EXPECT_LT(hint_y, row3_y);

    items[1].completed = true;
    h.redraw();
    EXPECT_FALSE(shows("Double-click a text frame to type."));
    ASSERT_TRUE(h.input().click("guide-done"));
    EXPECT_EQ(closed, 1);

    closable = false;
    h.redraw();
    EXPECT_FALSE(h.bounds("guide-done"));
    EXPECT_FALSE(h.bounds("close"));
}

TEST_F(ChecklistFixture, OnlyAPlainEnterOrSpaceOnTheCloseButtonCloses) {
    const gui::Modifiers shift{false, false, true, false, false};
    const gui::Modifiers function{false, false, false, false, true};
    h.input().press("tab");
    ASSERT_TRUE(h.window().frame_record().find("close")->states.focused);
    h.input().press("enter", shift);
    h.input().press("space", function);
    EXPECT_EQ(closed, 0);
    h.input().press("enter");
    EXPECT_EQ(closed, 1);
    h.input().press("space");
    EXPECT_EQ(closed, 2);
    ASSERT_TRUE(h.input().click("close"));
    EXPECT_EQ(closed, 3);
}

}  // namespace
}  // namespace ui::components::checklist
