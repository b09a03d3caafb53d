#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/overflow.hpp"
#include "ui/components/tests/probes.hpp"

namespace ui::components::overflow {
namespace {

TEST(OverflowRow, TheWalk) {
    using W = std::vector<std::optional<float>>;
    struct Case {
        const char* name;
        W widths;
        std::optional<float> available;
        std::vector<bool> hideable;
        bool from_end;
        std::vector<bool> hidden;
        bool still;
    };
    const std::vector<bool> all{true, true, true};
    const Case cases[] = {
        {"nothing measured hides nothing",
         {100, 100, 100},
         std::nullopt,
         all,
         true,
         {false, false, false},
         false},
        {"exactly the room and a half pixel fits",
         {100, 100, 100},
         311.5f,
         all,
         true,
         {false, false, false},
         false},
        {"the last goes first when start-aligned",
         {100, 100, 100},
         250,
         all,
         true,
         {false, false, true},
         false},
        {"the first goes first when end-aligned",
         {100, 100, 100},
         250,
         all,
         false,
         {true, false, false},
         false},
        {"hiding a narrow item adds the button and hides more",
         {10, 10, 200},
         215,
         all,
         false,
         {true, true, true},
         false},
        {"items without a menu row stay, and the rest may shrink",
         {100, 100, 100},
         150,
         {false, false, false},
         true,
         {false, false, false},
         true},
        {"no room hides every hideable item", {100, 100, 100}, 0, all, true, {true, true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OverflowFit fit = fit_overflow(Measure{c.widths, c.available}, c.hideable, 6, c.from_end);
        EXPECT_EQ(fit.hidden, c.hidden);
        EXPECT_EQ(fit.still_overflowing, c.still);
    }
    EXPECT_EQ(overflow_total_width(W{100, std::nullopt, 50}, {false, false, true}, 6).width,
              100 + 6 + 28 + 6);
}

struct OverflowFixture : ::testing::Test {
    float width = 600;
    bool with_builder = false;
    std::size_t built = 5;
    std::vector<std::string> log;
    // The "More" popover once open, and whether it was closed when each action ran.
    std::shared_ptr<gui_kit::Popover::State> popover;
    std::vector<bool> closed_first;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            OverflowRow row{{}, "bar"};
            for (int i = 0; i < 5; ++i) {
                const std::string name = "item-" + std::to_string(i);
                auto action = std::make_shared<const menu::MenuAction>([this, name](gui::Window&, gui::App&) {
                    log.push_back(name);
                    closed_first.push_back(popover && !popover->open);
                });
                row.items.push_back({gui::div().id(name).w(gui::px(80)).h(gui::px(24)).into_element(),
                                     menu::MenuItem{name, name, std::nullopt, action}});
            }
            if (with_builder) {
                row.overflow_builder =
                    std::make_shared<const OverflowBuilder>([this](gui::Window&, gui::App&) {
                        std::vector<gui::AnyElement> out;
                        for (std::size_t i = 0; i < built; ++i)
                            out.push_back(
                                gui::div().id("built-" + std::to_string(i)).size(gui::px(20)).into_element());
                        return out;
                    });
            }
            // A width of 0 follows the window.
            return gui::div()
                .w(width > 0 ? gui::px(width) : gui::percent(100))
                .h(gui::px(40))
                .flex_row()
                .child(std::move(row))
                .into_element();
        },
        {700, 300}};
    void settle() {
        h.redraw();
        h.app.run_until_idle();
        h.app.run_until_idle();
    }
};

TEST_F(OverflowFixture, TheFirstFrameShowsEverythingAndTheSecondFits) {
    width = 300;
    settle();
    EXPECT_TRUE(h.bounds("bar-more-button"));
    const auto frames = h.window().frame_count();
    width = 300.4f;  // within half a pixel: no new frame
    h.redraw();
    h.app.run_until_idle();
    EXPECT_EQ(h.window().frame_count(), frames + 1);
    EXPECT_FALSE(h.window().needs_draw());
}

TEST_F(OverflowFixture, AResizedWindowSettlesWithinTwoFramesAndAnUnchangedOneAsksForNoMore) {
    width = 0;
    settle();
    EXPECT_FALSE(h.bounds("bar-more-button"));
    const struct {
        float width;
        bool more;
    } sizes[] = {{300, true}, {650, false}, {200, true}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.width);
        const auto frames = h.window().frame_count();
        h.window().resize({s.width, 300});
        // Each call draws one frame while the window keeps asking for more.
        for (int call = 0; call < 5 && h.window().needs_draw(); ++call) h.app.run_until_idle();
        EXPECT_LE(h.window().frame_count(), frames + 2);
        EXPECT_EQ(h.bounds("bar-more-button").has_value(), s.more);
        EXPECT_FALSE(h.window().needs_draw());
        const auto settled = h.window().frame_count();
        h.app.run_until_idle();
        EXPECT_EQ(h.window().frame_count(), settled);
    }
}

TEST_F(OverflowFixture, NewRoomDrawsASecondFrameOnlyWhenItFitsOtherItems) {
    const struct {
        float from, to;
        bool second;
    } cases[] = {{300, 290, false}, {650, 620, false}, {300, 200, true}, {650, 300, true}, {300, 650, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        width = c.from;
        settle();
        width = c.to;
        h.redraw();
        EXPECT_EQ(h.window().needs_draw(), c.second);
        settle();
        EXPECT_FALSE(h.window().needs_draw());
        EXPECT_EQ(h.bounds("bar-more-button").has_value(), c.to < 424);
    }
}

TEST(OverflowRow, CloseThenActRunsTheCloseFirst) {
    std::vector<std::string> order;
    gui_kit::testing::KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().into_element();
    });
    const auto act = std::make_shared<const menu::MenuAction>(
        [&order](gui::Window&, gui::App&) { order.push_back("act"); });
    close_then_act([&order](gui::Window&, gui::App&) { order.push_back("close"); }, act)(h.window(), h.app);
    close_then_act([&order](gui::Window&, gui::App&) { order.push_back("close"); }, nullptr)(h.window(),
                                                                                             h.app);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "act", "close"}));
}

TEST_F(OverflowFixture, AChosenHiddenItemClosesThePopoverBeforeItActs) {
    width = 300;
    settle();
    ASSERT_TRUE(h.input().click("bar-more-button"));
    ASSERT_TRUE(h.bounds("bar-more-content"));
    popover = testing::popover_state(h.window(), "bar-more");
    ASSERT_TRUE(popover && popover->open);
    // The hidden items are the last ones; the menu rows carry their keys.
    const auto& nodes = h.window().frame_record().nodes;
    std::string row;
    for (const auto& n : nodes) {
        if (n.role == gui::Role::MenuItem) row = n.id;
    }
    ASSERT_FALSE(row.empty());
    ASSERT_TRUE(h.input().click(row));
    EXPECT_EQ(log, (std::vector<std::string>{row}));
    EXPECT_EQ(closed_first, (std::vector<bool>{true}));
    EXPECT_FALSE(h.bounds("bar-more-content"));
}

TEST_F(OverflowFixture, ABuilderThatReturnsFewerElementsShowsTheHiddenOnesAmongThem) {
    with_builder = true;
    built = 4;
    width = 300;
    settle();
    ASSERT_TRUE(h.input().click("bar-more-button"));
    // Items 3 and 4 are hidden; the builder made elements for 0 to 3 only.
    EXPECT_FALSE(h.bounds("built-2"));
    EXPECT_TRUE(h.bounds("built-3"));
    EXPECT_FALSE(h.bounds("built-4"));
}

}  // namespace
}  // namespace ui::components::overflow
