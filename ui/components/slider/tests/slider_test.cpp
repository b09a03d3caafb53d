#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <optional>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/slider/slider.hpp"

namespace ui::components::slider {
namespace {

constexpr gui::Modifiers ctrl{true, false, false, false, false};
constexpr gui::Modifiers shift{false, false, true, false, false};

struct Config {
    double value = 0;
    double min = 0;
    double max = 100;
    double default_value = 0;
    double step = 1;
    std::optional<std::string> unit;
};

// One slider whose owner takes every change, beside a focusable box to click away to.
struct SliderFixture : ::testing::Test {
    Config config;
    std::vector<double> changes;
    gui::FocusHandle elsewhere;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
        if (!elsewhere.valid()) elsewhere = cx.app().new_focus_handle();
        Slider slider;
        slider.id = "s";
        slider.label = "Size";
        slider.unit = config.unit;
        slider.value = config.value;
        slider.min = config.min;
        slider.max = config.max;
        slider.default_value = config.default_value;
        slider.step = config.step;
        slider.on_change = std::make_shared<const std::function<void(double, gui::Window&, gui::App&)>>(
            [this](double v, gui::Window& w, gui::App&) {
                changes.push_back(v);
                config.value = v;
                w.refresh();
            });
        return gui::div()
            .p(gui::px(20))
            .flex_col()
            .gap(gui::px(10))
            .child(gui::div().w(gui::px(200)).child(std::move(slider)))
            .child(gui::div().id("elsewhere").size(gui::px(20)).track_focus(elsewhere))
            .into_element();
    }};

    void show(double value, double min, double max, double default_value = 0, double step = 1,
              std::optional<std::string> unit = std::nullopt) {
        config = {value, min, max, default_value, step, std::move(unit)};
        changes.clear();
        h.redraw();
    }
    gui::Bounds bounds(std::string_view id) {
        auto b = h.bounds(id);
        EXPECT_TRUE(b.has_value()) << id;
        return b.value_or(gui::Bounds{});
    }
    bool drawn(std::string_view id) { return h.bounds(id).has_value(); }
    // Clicks the value, replaces its text and ends the entry with `key`.
    void enter(const char* text, const char* key = "enter") {
        auto in = h.input();
        ASSERT_TRUE(in.click("value"));
        ASSERT_TRUE(drawn("entry"));
        in.press("a", ctrl);
        h.window().dispatch_text_input({text}, h.app);
        h.app.run_until_idle();
        if (key) in.press(key);
    }
    // A press at the track's centre, well after any earlier click, sets the middle of the range.
    void focus_track() {
        h.clock->advance(std::chrono::seconds(2));
        h.input().click("track");
        changes.clear();
    }
    // Pixels in the box that differ from the window's background.
    int marked_pixels(gui::Bounds b) {
        int marked = 0;
        const auto background = h.pixel(2, 2);
        for (int y = static_cast<int>(b.top()); y < static_cast<int>(b.bottom()); ++y) {
            for (int x = static_cast<int>(b.left()); x < static_cast<int>(b.right()); ++x) {
                if (h.pixel(x, y) != background) ++marked;
            }
        }
        return marked;
    }
};

TEST_F(SliderFixture, TypedValuesSnapToTheStepAndStayInTheRange) {
    struct Case {
        const char* typed;
        double committed;
    };
    const Case cases[] = {{"4.4", 3}, {"4.5", 6}, {"9.9", 9}, {"11", 10}};
    for (const Case& c : cases) {
        show(0, 0, 10, 0, 3);
        enter(c.typed);
        EXPECT_EQ(changes, std::vector<double>{c.committed}) << c.typed;
        EXPECT_FALSE(drawn("entry"));
    }
}

TEST_F(SliderFixture, AValueEqualWithinTheEpsilonCallsNothing) {
    show(0.1 + 0.2, 0, 1, 0, 0);
    enter("0.3");
    EXPECT_TRUE(changes.empty());
    show(30, 0, 100);
    enter("30");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderFixture, KeysStepJumpAndStopAtTheEnds) {
    show(50, 0, 100, 0, 0);
    focus_track();
    auto in = h.input();
    for (const char* key : {"left", "right", "up", "down"}) in.press(key);
    EXPECT_TRUE(changes.empty()) << "a step of 0 leaves the arrows inert";
    in.press("home");
    in.press("end");
    EXPECT_EQ(changes, (std::vector<double>{0, 100}));

    show(50, 0, 100, 0, 1);
    focus_track();
    in.press("right", shift);
    in.press("left");
    in.press("down");
    in.press("up", shift);
    EXPECT_EQ(changes, (std::vector<double>{60, 59, 58, 68}));
}

TEST_F(SliderFixture, AnEmptyRangeAlwaysCommitsItsMin) {
    show(0, 5, 5, 5, 1);
    EXPECT_FLOAT_EQ(bounds("thumb").left(), bounds("track").left() - 8);
    enter("100");
    EXPECT_EQ(changes, std::vector<double>{5});
}

TEST_F(SliderFixture, ShowsTheValueWithItsUnitAndTheHintAsLabel) {
    show(120, 0, 360, 0, 1, "°");
    const gui::FrameNode* value = h.window().frame_record().find("value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->label, "Type a number, or a sum such as 12+4 or 50%.: 120 °");
    EXPECT_EQ(value->role, gui::Role::Button);
    const gui::FrameNode* track = h.window().frame_record().find("track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->role, gui::Role::Slider);
    EXPECT_EQ(track->label, "Size");
    EXPECT_EQ(track->value, "120 °");
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'120 °'"), std::string::npos);
    // The unit typed with the number is taken off.
    enter("90 °");
    EXPECT_EQ(changes, std::vector<double>{90});
}

TEST_F(SliderFixture, PointerSetsTheValueAndADragStaysClamped) {
    show(20, 0, 100, 50, 1);
    const gui::Bounds track = bounds("track");
    auto in = h.input();
    in.click_at({track.left() + track.size.width * 0.8f, track.center().y});
    EXPECT_EQ(changes, std::vector<double>{80});

    // A second press soon after is a double click: the default, and no drag.
    in.click_at({track.left() + track.size.width * 0.8f, track.center().y});
    EXPECT_EQ(changes, (std::vector<double>{80, 50}));
    h.window().dispatch_mouse(
        gui::MouseMoveEvent{{track.left() + 10, track.center().y}, gui::MouseButton::Left, {}}, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(changes.size(), 2u);

    h.clock->advance(std::chrono::seconds(2));
    changes.clear();
    in.drag(track.center(), {track.right() + 300, track.bottom() + 200});
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 100);
    h.clock->advance(std::chrono::seconds(2));
    in.drag(track.center(), {track.left() - 300, track.top() - 50});
    EXPECT_EQ(changes.back(), 0);
    // Released: moving with the button up changes nothing.
    const auto count = changes.size();
    in.move_to({track.center().x, track.center().y});
    EXPECT_EQ(changes.size(), count);
}

TEST_F(SliderFixture, FillGrowsFromTheDefaultMarkInsideTheRange) {
    show(20, 0, 100, 50, 1);
    const gui::Bounds track = bounds("track");
    const float w = track.size.width;
    EXPECT_NEAR(bounds("fill").left() - track.left(), 0.2f * w, 0.01f);
    EXPECT_NEAR(bounds("fill").right() - track.left(), 0.5f * w, 0.01f);
    EXPECT_NEAR(bounds("default-mark").left() - track.left(), 0.5f * w, 0.01f);
    EXPECT_NEAR(bounds("thumb").left() - track.left(), 0.2f * w - 8, 0.01f);

    show(20, 0, 100, 0, 1);
    EXPECT_NEAR(bounds("fill").left(), track.left(), 0.01f);
    EXPECT_NEAR(bounds("fill").right() - track.left(), 0.2f * w, 0.01f);
    EXPECT_FALSE(drawn("default-mark"));
}

TEST_F(SliderFixture, ResetShowsOnlyAwayFromTheDefaultAndWhileHovered) {
    show(40, 0, 100, 40, 1);
    h.input().hover("label");
    EXPECT_FALSE(drawn("reset"));
    const float value_left = bounds("value").left();

    show(20, 0, 100, 40, 1);
    h.input().move_to({1, 1});
    const gui::Bounds reset = bounds("reset");
    EXPECT_EQ(bounds("value").left(), value_left + 0) << "the value keeps its place";
    EXPECT_EQ(marked_pixels(reset), 0);
    h.input().hover("label");
    EXPECT_GT(marked_pixels(reset), 0);
    ASSERT_TRUE(h.input().click("reset"));
    EXPECT_EQ(changes, std::vector<double>{40});
    EXPECT_FALSE(drawn("reset"));
}

TEST_F(SliderFixture, TypedSumsEscapeAndClickingElsewhere) {
    show(30, 0, 100);
    ASSERT_TRUE(h.input().click("value"));
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'30'"), std::string::npos)
        << "the entry starts with the number, without the unit";
    h.input().press("escape");

    enter("*2");
    EXPECT_EQ(changes, std::vector<double>{60});

    show(30, 0, 100);
    enter("abc");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(drawn("value"));

    enter("77", "escape");
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(drawn("entry"));
    EXPECT_NE(h.window().frame_record().find("value")->label.find(": 30"), std::string::npos);

    enter("77", nullptr);
    ASSERT_TRUE(h.input().click("elsewhere"));
    EXPECT_EQ(changes, std::vector<double>{77});
    EXPECT_FALSE(drawn("entry"));
    EXPECT_TRUE(drawn("value"));

    // A command of the window around, run from the entry, finds the typed value taken.
    show(30, 0, 100);
    enter("44", nullptr);
    h.window().dispatch_action(gui_kit::Apply{}, h.app);
    h.redraw();
    EXPECT_EQ(changes, std::vector<double>{44});
    EXPECT_FALSE(drawn("entry"));
}

}  // namespace
}  // namespace ui::components::slider
