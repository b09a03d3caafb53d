#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"

namespace quirel_app::editor::widgets {
namespace {

// The section sheet's numbering group, its current value set by the test.
struct GroupFixture : ::testing::Test {
    std::uint8_t current = 0;
    std::vector<std::uint8_t> chosen;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
        const auto listener =
            std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
                [this](const std::uint8_t& v, gui::Window&, gui::App&) { chosen.push_back(v); });
        return gui::div()
            .w(gui::px(400))
            .child(option_group(cx.app(), option_items<std::uint8_t>(OptionSet::section_sheet), current,
                                listener, option_set(OptionSet::section_sheet).prefix,
                                option_colors(cx.app())))
            .into_element();
    }};
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    std::vector<std::string> selected_ids() {
        std::vector<std::string> ids;
        std::istringstream lines(dump());
        for (std::string line; std::getline(lines, line);) {
            const auto hash = line.find('#');
            if (line.find(" selected") == std::string::npos || hash == std::string::npos) continue;
            ids.push_back(line.substr(hash + 1, line.find(' ', hash) - hash - 1));
        }
        return ids;
    }
};

TEST_F(GroupFixture, SegmentsCountPositionsAndCarryTheirValues) {
    auto in = h.input();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(in.click("section-style-" + std::to_string(i)));
    EXPECT_EQ(chosen, (std::vector<std::uint8_t>{0, 2, 1, 4, 3}));
    EXPECT_FALSE(h.bounds("section-style-5"));
}

TEST_F(GroupFixture, TheSelectedSegmentCallsAgainAndAnUnknownValueRaisesNone) {
    current = 2;
    h.redraw();
    EXPECT_EQ(selected_ids(), std::vector<std::string>{"section-style-1"}) << dump();
    ASSERT_TRUE(h.input().click("section-style-1"));
    EXPECT_EQ(chosen, std::vector<std::uint8_t>{2});
    current = 9;
    h.redraw();
    EXPECT_TRUE(selected_ids().empty()) << dump();
    ASSERT_TRUE(h.input().click("section-style-0"));
    EXPECT_EQ(chosen, (std::vector<std::uint8_t>{2, 0}));
}

TEST_F(GroupFixture, TheRaisedSegmentIsFullWhiteInLightAndFaintInDark) {
    EXPECT_FLOAT_EQ(option_colors(h.app).raised.a, 1.0f);
    gui_kit::set_theme_mode(h.app, gui_kit::ThemeMode::Dark);
    const auto dark = option_colors(h.app);
    EXPECT_FLOAT_EQ(dark.raised.a, 0.13f);
    EXPECT_FLOAT_EQ(dark.raised.r, 1.0f);
    EXPECT_EQ(dark.strong, gui_kit::theme_color(h.app, "foreground"));
}

TEST(OptionSets, EveryGroupHasItsLabelsAndPrefix) {
    EXPECT_EQ(option_items<std::uint8_t>(OptionSet::para_extras).size(), 8u);
    EXPECT_EQ(option_items<std::uint8_t>(OptionSet::paragraph_2).size(), 4u);
    const auto dpi = option_items<std::uint32_t>(OptionSet::export_2);
    EXPECT_EQ(dpi.back().label, "600");
    EXPECT_EQ(dpi.back().value, 600u);
    EXPECT_EQ(option_items<std::uint8_t>(OptionSet::object_1).front().label, "Straight");
    EXPECT_EQ(option_set(OptionSet::new_sheet).prefix, "new-units");
    for (int s = 0; s <= static_cast<int>(OptionSet::frame_2); ++s)
        for (const auto& item : option_items<int>(static_cast<OptionSet>(s)))
            EXPECT_FALSE(item.label.empty()) << s;
}

}  // namespace
}  // namespace quirel_app::editor::widgets
