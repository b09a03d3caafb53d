#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/section.hpp"

namespace ui::components::section {
namespace {

using namespace std::chrono_literals;

TEST(HelpSection, TheHelpShowsAsATooltipOrUnderAHeadingReachedByTheKeyboard) {
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        std::vector<gui::AnyElement> children;
        children.push_back(gui::div().id("content").child_text("Margins").into_element());
        return gui::div()
            .w(gui::px(300))
            .child(HelpSection{std::move(children), "pages-help", "Pages", "Add, move and remove pages."})
            .into_element();
    });
    const auto help_at = [&]() -> int {
        const auto& nodes = h.window().frame_record().nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].text == "Add, move and remove pages." && nodes[i].role != gui::Role::Tooltip) {
                // Inline only when it stands before the content.
                for (std::size_t j = i; j < nodes.size(); ++j) {
                    if (nodes[j].id == "content") return static_cast<int>(i);
                }
            }
        }
        return -1;
    };
    const auto ring = [&] {
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* s = std::get_if<gui::Shadow>(&p); s && s->shadow.spread == 4) return true;
        }
        return false;
    };
    ASSERT_TRUE(h.input().click("pages-help"));
    EXPECT_FALSE(h.window().focused().has_value());
    // Assistive technology reads the help whether or not it is shown inline.
    const gui::FrameNode* heading = h.window().frame_record().find("pages-help");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role, gui::Role::Heading);
    EXPECT_EQ(heading->label, "Pages");
    EXPECT_EQ(heading->description, "Add, move and remove pages.");
    EXPECT_NE(gui::headless::dump_tree(h.window()).find(" ~\"Add, move and remove pages.\"\n"),
              std::string::npos);
    EXPECT_EQ(help_at(), -1);
    h.clock->advance(2s);
    h.app.run_until_idle();
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("tooltip"), std::string::npos)
        << gui::headless::dump_tree(h.window());

    h.input().move_to({470, 350});
    h.input().press("tab");
    h.redraw();
    EXPECT_GE(help_at(), 0);
    EXPECT_TRUE(ring());
    h.window().blur();
    h.redraw();
    EXPECT_EQ(help_at(), -1);
    EXPECT_FALSE(ring());
}

}  // namespace
}  // namespace ui::components::section
