#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/tabs.hpp"
#include "ui/palette.hpp"

namespace ui::components::tabs {
namespace {

using namespace std::chrono_literals;

struct TabsFixture : ::testing::Test {
    std::vector<Tab> tabs{{"doc-0", "Flyer", false}, {"doc-1", "Poster", false}, {"doc-2", "Menu", true}};
    std::size_t selected = 0;
    bool with_callbacks = true;
    std::vector<std::string> calls;
    int keys_at_page = 0;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            TabStrip strip{tabs, "doc-tabs", selected};
            if (with_callbacks) {
                strip.on_select =
                    std::make_shared<const OnIndex>([this](std::size_t i, gui::Window&, gui::App&) {
                        calls.push_back("select " + std::to_string(i));
                    });
                strip.on_close =
                    std::make_shared<const OnIndex>([this](std::size_t i, gui::Window&, gui::App&) {
                        calls.push_back("close " + std::to_string(i));
                    });
            }
            return gui::div()
                .w(gui::px(700))
                .on_key_down([this](const gui::KeyDownEvent&, gui::Window&, gui::App&) { ++keys_at_page; })
                .child(std::move(strip))
                .into_element();
        },
        {800, 200}};

    // The dots and close icons that show, given the opacity layers around them.
    std::pair<int, int> marks() {
        int dots = 0, icons = 0;
        std::vector<float> opacity{1};
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* o = std::get_if<gui::PushOpacity>(&p))
                opacity.push_back(opacity.back() * o->opacity);
            if (std::holds_alternative<gui::PopOpacity>(p)) opacity.pop_back();
            if (opacity.back() <= 0) continue;
            if (const auto* q = std::get_if<gui::Quad>(&p);
                q && q->background && q->bounds.size == gui::Size{8, 8})
                ++dots;
            if (std::holds_alternative<gui::MonochromePicture>(p)) ++icons;
        }
        return {dots, icons};
    }
    gui::Point centre(std::string_view id) { return h.bounds(id)->center(); }
};

TEST_F(TabsFixture, IdsGroupsAndClicks) {
    ASSERT_TRUE(h.bounds("doc-tabs-doc-0"));
    ASSERT_TRUE(h.input().click("doc-tabs-doc-0"));
    EXPECT_EQ(calls, (std::vector<std::string>{"select 0"}));
    // The close buttons are "close" under each tab; the first one drawn is tab 0's.
    ASSERT_TRUE(h.input().click("close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"select 0", "close 0"}));
    with_callbacks = false;
    h.redraw();
    ASSERT_TRUE(h.input().click("doc-tabs-doc-1"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TabsFixture, KeysStepFromTheStripAndStopAtTheEnds) {
    h.input().press("tab");
    h.input().press("right", gui::Modifiers{.control = true});
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1"}));
    const int keys = keys_at_page;
    h.input().press("left");  // on the first tab: nothing, and the key goes on
    h.input().press("home");
    EXPECT_EQ(keys_at_page, keys + 2);
    selected = 2;
    h.redraw();
    h.input().press("end");
    h.input().press("down");
    EXPECT_EQ(keys_at_page, keys + 4);
    h.input().press("home");
    EXPECT_EQ(calls.back(), "select 0");
    tabs.resize(1);
    selected = 0;
    h.redraw();
    for (const char* key : {"left", "right", "home", "end"}) h.input().press(key);
    EXPECT_EQ(keys_at_page, keys + 8);
}

TEST_F(TabsFixture, TheDotAndTheCloseIconAtRestAndHovered) {
    h.input().move_to({790, 190});
    h.app.run_until_idle();
    EXPECT_EQ(marks(), std::pair(1, 1));  // tab 0's icon, tab 2's dot
    h.input().hover("doc-tabs-doc-1");
    EXPECT_EQ(marks(), std::pair(1, 2));
    h.input().hover("doc-tabs-doc-2");
    EXPECT_EQ(marks(), std::pair(0, 2));
    h.input().move_to({790, 190});
    h.app.run_until_idle();
    selected = 2;
    h.redraw();
    EXPECT_EQ(marks(), std::pair(1, 0));  // a selected unsaved tab shows its dot
}

TEST_F(TabsFixture, TheCloseTooltipNamesTheShortcutAndTheUnsavedState) {
    selected = 2;
    h.redraw();
    const auto& nodes = h.window().frame_record().nodes;
    gui::Point close_of_unsaved{};
    for (const auto& n : nodes) {
        if (n.id == "close" && n.global_id.find("doc-tabs-doc-2") != std::string::npos)
            close_of_unsaved = n.bounds.center();
    }
    h.input().move_to(close_of_unsaved);
    h.clock->advance(2s);
    h.app.run_until_idle();
    const std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'Not saved'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Ctrl+W'"), std::string::npos) << dump;
}

TEST_F(TabsFixture, TwentyTabsShrinkTo64AndClip) {
    tabs.clear();
    for (int i = 0; i < 20; ++i)
        tabs.push_back({"doc-" + std::to_string(i), "Document " + std::to_string(i)});
    h.redraw();
    EXPECT_EQ(h.bounds("doc-tabs-doc-0")->size.width, 64);
    EXPECT_EQ(h.bounds("doc-tabs")->size.width, 700);
}

}  // namespace
}  // namespace ui::components::tabs
