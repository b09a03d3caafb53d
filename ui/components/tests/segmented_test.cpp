#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/segmented.hpp"
#include "ui/components/stepping.hpp"

namespace ui::components::segmented {
namespace {

TEST(SegmentedControl, MinimumWidths) {
    const Segment both{"Grid", std::nullopt, gui_kit::IconIndex{1}};
    EXPECT_EQ(segment_min_width(both, false), 70);
    EXPECT_EQ(segment_min_width(Segment{"Grid"}, true), 42);
    EXPECT_EQ(segment_min_width(Segment{std::nullopt, std::nullopt, gui_kit::IconIndex{1}}, false), 40);
    EXPECT_EQ(control_min_width({both, both, both}, false, false), 218);
    EXPECT_EQ(control_min_width({both, both, both}, false, true), 74);
    EXPECT_EQ(control_min_width({}, false, false), 4);
}

TEST(SegmentedControl, Steps) {
    struct Case {
        const char* key;
        std::size_t selected, count;
        std::optional<std::size_t> next;
    };
    const Case cases[] = {
        {"up", 0, 3, 0},   {"left", 2, 3, 1}, {"down", 2, 3, 2},         {"right", 0, 3, 1},
        {"home", 2, 3, 0}, {"end", 0, 3, 2},  {"x", 1, 3, std::nullopt}, {"down", 0, 0, std::nullopt},
        {"down", 9, 3, 2}, {"end", 9, 3, 2},  {"up", 9, 3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepped_index(c.key, c.selected, c.count), c.next) << c.key << c.selected;
}

struct SegmentedFixture : ::testing::Test {
    std::size_t selected = 1;
    std::vector<std::size_t> changes;
    int keys_at_page = 0;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        SegmentedControl control{{Segment{"Left"}, Segment{"Centre"}, Segment{"Right"}}, "align", selected};
        control.on_change = std::make_shared<const OnChange>(
            [this](std::size_t index, gui::Window&, gui::App&) { changes.push_back(index); });
        return gui::div()
            .p(gui::px(20))
            .flex_row()
            .items(gui::Align::Start)
            .on_key_down([this](const gui::KeyDownEvent&, gui::Window&, gui::App&) { ++keys_at_page; })
            .child(std::move(control))
            .into_element();
    }};
    gui::Point centre_of(int i) {
        const auto& nodes = h.window().frame_record().nodes;
        for (const auto& n : nodes) {
            if (n.role == gui::Role::RadioButton && n.id == std::to_string(i)) return n.bounds.center();
        }
        return {};
    }
    int toggled() {
        int count = 0;
        for (const auto& n : h.window().frame_record().nodes)
            count += n.role == gui::Role::RadioButton && n.states.toggled;
        return count;
    }
};

TEST_F(SegmentedFixture, KeysStepOnlyWithoutModifiersAndPassAtTheEnds) {
    h.input().press("tab");
    h.input().press("right", gui::Modifiers{.shift = true});
    EXPECT_TRUE(changes.empty());
    h.input().press("right");
    EXPECT_EQ(changes, (std::vector<std::size_t>{2}));
    selected = 2;
    h.redraw();
    const int keys = keys_at_page;
    h.input().press("down");
    EXPECT_EQ(keys_at_page, keys + 1);
    selected = 0;
    h.redraw();
    h.input().press("up");
    EXPECT_EQ(keys_at_page, keys + 2);
    h.input().press("end");
    EXPECT_EQ(changes, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(keys_at_page, keys + 2);
}

TEST_F(SegmentedFixture, APressSelectsBeforeTheReleaseAndFocuses) {
    h.input().mouse_down(centre_of(0));
    EXPECT_EQ(changes, (std::vector<std::size_t>{0}));
    h.input().mouse_up(centre_of(0));
    EXPECT_TRUE(h.window().focused().has_value());
    h.window().blur();
    h.input().click_at(centre_of(1));  // the selected one: focus only
    EXPECT_EQ(changes, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(h.window().focused().has_value());
    EXPECT_EQ(toggled(), 1);
    selected = 7;
    h.redraw();
    EXPECT_EQ(toggled(), 0);
}

}  // namespace
}  // namespace ui::components::segmented
