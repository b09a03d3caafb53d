#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"

namespace quirel_app::editor::widgets {
namespace {

TEST(TextTooltip, ShowsTheBadgeAndDescriptionOnlyWhenGiven) {
    struct Case {
        std::optional<std::string> badge, description;
        bool has_badge, has_description;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, false, false},
                          {"Ctrl+B", std::nullopt, true, false},
                          {std::nullopt, "Makes the text heavier", false, true}};
    for (const auto& c : cases) {
        gui_kit::testing::KitHarness h{[&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            return text_tooltip(cx.app(), "Bold", c.badge, c.description);
        }};
        const std::string dump = gui::headless::dump_tree(h.window());
        EXPECT_NE(dump.find("#title"), std::string::npos) << dump;
        EXPECT_NE(dump.find("'Bold'"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("#badge") != std::string::npos, c.has_badge) << dump;
        EXPECT_EQ(dump.find("#description") != std::string::npos, c.has_description) << dump;
        if (c.has_description) {
            // The description sits below the title row.
            EXPECT_GT(h.bounds("description")->origin.y, h.bounds("title")->origin.y) << dump;
        }
    }
}

TEST(CharIfNotListed, BlocksOnlyAnExactPrefix) {
    const auto with = [](std::vector<std::string> prefixes) {
        std::vector<layout::model::Master> templates;
        for (auto& p : prefixes) {
            layout::model::Master t;
            t.prefix = p;
            templates.push_back(t);
        }
        return char_if_not_listed(templates, 'B');
    };
    EXPECT_EQ(with({"A", "AB"}), "B");
    EXPECT_EQ(with({"A", "B"}), std::nullopt);
    EXPECT_EQ(with({"b"}), "B");
    EXPECT_EQ(with({}), "B");
}

}  // namespace
}  // namespace quirel_app::editor::widgets
