#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/panel_tabs.hpp"
#include "ui/components/tests/probes.hpp"

namespace ui::components::tabs {
namespace {

using namespace std::chrono_literals;

TEST(PanelTabs, Fitting) {
    const float widths[] = {70, 80, 90};
    struct Case {
        const char* name;
        std::optional<float> available;
        std::size_t selected;
        std::vector<bool> visible;
        std::vector<std::size_t> more;
    };
    const Case cases[] = {
        {"before the first measurement", std::nullopt, 0, {true, true, true}, {}},
        {"all fit in 256", 256, 0, {true, true, true}, {}},
        {"only tab 0 in 200", 200, 0, {true, false, false}, {1, 2}},
        {"the selected tab 2 alone", 200, 2, {false, false, true}, {0, 1}},
        {"a selected tab wider than the room stays", 50, 1, {false, true, false}, {0, 2}},
        {"no tab selected", 200, 7, {true, false, false}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelTabsFit fit = fit_panel_tabs(widths, 40, c.available, c.selected);
        EXPECT_EQ(fit.visible, c.visible);
        EXPECT_EQ(fit.more, c.more);
    }
}

struct PanelTabsFixture : ::testing::Test {
    std::size_t selected = 0;
    float width = 600;
    std::vector<std::string> calls;
    // The "More" menu once open, and whether it was closed when `on_select` ran.
    std::shared_ptr<gui_kit::Popover::State> menu;
    std::vector<bool> closed_first;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            PanelTabs tabs{{"Page", "Text", "Picture", "Colours", "Effects"},
                           {std::nullopt, "Fonts and paragraphs"},
                           "inspector-tabs",
                           selected};
            tabs.on_select = std::make_shared<const OnIndex>([this](std::size_t i, gui::Window&, gui::App&) {
                calls.push_back(std::to_string(i));
                closed_first.push_back(menu && !menu->open);
                selected = i;
            });
            return gui::div().w(gui::px(width)).child(std::move(tabs)).into_element();
        },
        {640, 300}};
    bool shown(std::size_t i) {
        for (const auto& n : h.window().frame_record().nodes) {
            if (n.role == gui::Role::Tab && n.id == std::to_string(i)) return true;
        }
        return false;
    }
};

TEST_F(PanelTabsFixture, TheFirstFrameShowsEveryTabAndTheSecondFits) {
    width = 260;
    h.window().refresh();
    h.app.run_until_idle();
    h.app.run_until_idle();
    EXPECT_TRUE(h.bounds("more"));
    EXPECT_FALSE(shown(4));
    // A fresh row id starts unfitted.
    gui_kit::testing::KitHarness fresh([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div()
            .w(gui::px(200))
            .child(PanelTabs{{"Page", "Text", "Picture", "Colours", "Effects"}, {}, "fresh"})
            .into_element();
    });
    EXPECT_EQ(fresh.window().frame_count(), 1u);
    EXPECT_FALSE(fresh.bounds("more"));
    fresh.app.run_until_idle();
    EXPECT_TRUE(fresh.bounds("more"));
}

TEST_F(PanelTabsFixture, SteppingOntoAHiddenTabSelectsItAndTheNextFrameShowsIt) {
    width = 260;
    h.redraw();
    h.app.run_until_idle();
    ASSERT_FALSE(shown(4));
    h.input().press("tab");
    h.input().press("end");
    EXPECT_EQ(calls, (std::vector<std::string>{"4"}));
    h.redraw();
    EXPECT_TRUE(shown(4));
}

TEST_F(PanelTabsFixture, AMenuEntryClosesTheMenuBeforeItSelects) {
    width = 130;
    h.redraw();
    h.app.run_until_idle();
    ASSERT_TRUE(h.input().click("more"));
    ASSERT_TRUE(h.bounds("inspector-tabs-more: 1"));
    menu = testing::popover_state(h.window(), "inspector-tabs-more");
    ASSERT_TRUE(menu && menu->open);
    ASSERT_TRUE(h.input().click("inspector-tabs-more: 1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"1"}));
    EXPECT_EQ(closed_first, (std::vector<bool>{true}));
    EXPECT_FALSE(h.bounds("inspector-tabs-more: 1"));
    EXPECT_TRUE(shown(1));
}

TEST(PanelTabs, AHintTabEndsItsCutLabelInAnEllipsisAndShowsItsTooltip) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div()
                .w(gui::px(130))
                .child(PanelTabs{{"Page", "Typography and paragraphs"},
                                 {std::nullopt, "Fonts and paragraphs"},
                                 "narrow",
                                 1})
                .into_element();
        },
        {400, 300});
    h.app.run_until_idle();
    gui::Bounds tab{};
    for (const auto& n : h.window().frame_record().nodes) {
        if (n.role == gui::Role::Tab && n.id == "1") tab = n.bounds;
    }
    ASSERT_GT(tab.size.width, 0);
    const auto runs = testing::runs_in(h.window().scene(), tab);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(testing::ends_in_ellipsis(*runs[0], h.app));
    h.input().move_to(tab.center());
    h.clock->advance(2s);
    h.app.run_until_idle();
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'Fonts and paragraphs'"), std::string::npos);
}

}  // namespace
}  // namespace ui::components::tabs
