#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/tests/probes.hpp"
#include "ui/components/tool_rail.hpp"
#include "ui/interface_mode.hpp"

namespace ui::components::tool_rail {
namespace {

gui_kit::IconIndex icon(const char* path) {
    return gui_kit::icon_index(path).value_or(0);
}

RailTool tool(std::string id, std::vector<RailTool> alternates = {}) {
    return RailTool{id,           "Tool " + id,        "Does " + id,         "V",
                    std::nullopt, icon("icons/x.svg"), std::move(alternates)};
}

struct ToolRailFixture : ::testing::Test {
    std::string selected = "select";
    RailLabels labels = RailLabels::Shown;
    std::vector<std::string> picks;
    std::vector<std::string> propagated;
    std::shared_ptr<gui_kit::Popover::State> flyout;
    std::vector<bool> closed_first;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            ToolRail rail{{tool("select"), Separator{}, tool("shape", {tool("ellipse"), tool("polygon")}),
                           tool("text")},
                          {},
                          "rail",
                          selected};
            rail.labels = labels;
            rail.on_select =
                std::make_shared<const OnSelect>([this](const std::string& id, gui::Window&, gui::App&) {
                    picks.push_back(id);
                    closed_first.push_back(flyout && !flyout->open);
                });
            return gui::div()
                .size_full()
                .on_key_down([this](const gui::KeyDownEvent& e, gui::Window&, gui::App&) {
                    propagated.push_back(e.key);
                })
                .child(std::move(rail))
                .into_element();
        },
        {480, 400}};
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
};

TEST(ToolRail, TheLookFollowsTheSettingOrTheInterfaceMode) {
    struct Case {
        RailLabels labels;
        std::optional<std::uint8_t> mode;
        float width;
    };
    const Case cases[] = {
        {RailLabels::Shown, 1, 72},
        {RailLabels::Hidden, 0, 52},
        {RailLabels::ByInterfaceMode, std::nullopt, 72},
        {RailLabels::ByInterfaceMode, 0, 72},
        {RailLabels::ByInterfaceMode, 1, 52},
    };
    for (const auto& c : cases) {
        gui_kit::testing::KitHarness fresh([&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            ToolRail rail{{tool("select")}, {}, "rail", "select"};
            rail.labels = c.labels;
            return std::move(rail).into_element();
        });
        if (c.mode) set_interface_mode(*c.mode, fresh.app);
        fresh.redraw();
        EXPECT_EQ(fresh.bounds("rail")->size.width, c.width);
        EXPECT_EQ(fresh.bounds("rail-select")->size.width, c.width == 72 ? 64 : 40);
    }
}

TEST_F(ToolRailFixture, ACurrentAlternateIsShownUnderItsGroupAndTheKeysAreInert) {
    selected = "polygon";
    h.redraw();
    const auto* group = node("rail-shape");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->label, "Tool polygon");
    EXPECT_TRUE(group->states.toggled);
    EXPECT_FALSE(node("rail-select")->states.toggled);
    h.input().press("tab");
    h.input().press("down");
    h.input().press("end");
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(propagated, (std::vector<std::string>{"down", "end"}));
}

TEST_F(ToolRailFixture, TheKeysStepBetweenGroupsAndLeaveTheEndsAlone) {
    struct Case {
        const char* selected;
        const char* key;
        std::optional<std::string> pick;
    };
    const Case cases[] = {
        {"select", "down", "shape"},   {"shape", "up", "select"},       {"select", "end", "text"},
        {"text", "home", "select"},    {"select", "up", std::nullopt},  {"select", "home", std::nullopt},
        {"text", "end", std::nullopt}, {"text", "right", std::nullopt}, {"shape", "a", std::nullopt},
    };
    h.input().press("tab");
    ASSERT_TRUE(node("rail")->states.focused);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + c.key);
        selected = c.selected;
        h.redraw();
        picks.clear();
        propagated.clear();
        h.input().press(c.key);
        if (c.pick) {
            EXPECT_EQ(picks, (std::vector<std::string>{*c.pick}));
            EXPECT_TRUE(propagated.empty());
        } else {
            EXPECT_TRUE(picks.empty());
            EXPECT_EQ(propagated, (std::vector<std::string>{c.key}));
        }
    }
}

TEST_F(ToolRailFixture, AGroupWithAlternatesOpensItsFlyoutOnARightClick) {
    const RailTool shape = tool("shape", {tool("ellipse"), tool("polygon")});
    EXPECT_EQ(rail_tip(shape, shape).description, "Does shape Right-click for more tools like this");
    EXPECT_EQ(rail_tip(tool("text"), tool("text")).description, "Does text");

    ASSERT_TRUE(h.input().click("rail-shape", gui::MouseButton::Right));
    flyout = testing::popover_state(h.window(), "rail-shape-flyout");
    ASSERT_TRUE(flyout && flyout->open);
    for (const char* row : {"shape", "ellipse", "polygon"}) EXPECT_TRUE(h.bounds(row)) << row;
    EXPECT_TRUE(picks.empty());
    ASSERT_TRUE(h.input().click("ellipse"));
    EXPECT_EQ(picks, (std::vector<std::string>{"ellipse"}));
    EXPECT_EQ(closed_first, (std::vector<bool>{true}));
    EXPECT_FALSE(h.bounds("ellipse"));

    ASSERT_TRUE(h.input().click("rail-text"));
    EXPECT_EQ(picks.back(), "text");
}

TEST_F(ToolRailFixture, EveryButtonPublishesItsBounds) {
    for (const char* id : {"select", "shape", "text"}) {
        const auto published = target_bounds(h.window(), std::string("tool: ") + id, h.app);
        ASSERT_TRUE(published) << id;
        EXPECT_EQ(*published, *h.bounds(std::string("rail-") + id));
    }
    EXPECT_FALSE(target_bounds(h.window(), "tool: ellipse", h.app));
}

TEST(BoundsRegistry, OneNameInTwoWindowsGivesTwoEntries) {
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().into_element();
    });
    EXPECT_TRUE(bounds_registry(h.app).entries.empty());
    const gui::WindowId other =
        gui_kit::open_window(h.app, {}, [&](gui::Window&, gui::App&) { return gui::AnyView(h.view); });
    gui::Window& second = *h.app.window(other);
    record_bounds("tool: select", {{1, 2}, {3, 4}}, h.window(), h.app);
    record_bounds("tool: select", {{5, 6}, {7, 8}}, h.window(), h.app);
    record_bounds("tool: select", {{9, 9}, {9, 9}}, second, h.app);
    EXPECT_EQ(bounds_registry(h.app).entries.size(), 2u);
    EXPECT_EQ(target_bounds(h.window(), "tool: select", h.app), (gui::Bounds{{5, 6}, {7, 8}}));
    clear_window_bounds(h.window(), h.app);
    EXPECT_FALSE(target_bounds(h.window(), "tool: select", h.app));
    EXPECT_TRUE(target_bounds(second, "tool: select", h.app));
}

}  // namespace
}  // namespace ui::components::tool_rail
