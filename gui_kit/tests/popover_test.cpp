#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/popover.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace gui_kit {
namespace {

struct PopoverFixture : ::testing::Test {
    std::vector<bool> changes;
    std::vector<bool> trigger_saw;
    gui::MouseButton opens_with = gui::MouseButton::Left;
    testing::KitHarness h{
        [this](gui::Window&, gui::Context<testing::FunctionView>&) {
            return gui::div()
                .size_full()
                .p(gui::px(20))
                .flex_col()
                .gap(gui::px(100))
                .child(popover("pop")
                           .anchor(Anchor::TopLeft)
                           .mouse_button(opens_with)
                           .on_open_change(
                               [this](bool open, gui::Window&, gui::App&) { changes.push_back(open); })
                           .trigger([this](bool open, gui::Window&, gui::App&) {
                               trigger_saw.push_back(open);
                               return gui::div()
                                   .id("trigger")
                                   .w(gui::px(80))
                                   .h(gui::px(24))
                                   .child_text("Open")
                                   .into_element();
                           })
                           .content([](const PopoverHandle&, gui::Window&, gui::App&) {
                               return gui::div().id("body").w(gui::px(120)).h(gui::px(60)).into_element();
                           }))
                .child(gui::div().id("elsewhere").w(gui::px(80)).h(gui::px(24)))
                .into_element();
        },
        {400, 300}};
};

TEST_F(PopoverFixture, OpensBelowItsTriggerAndClosesOnEscape) {
    auto in = h.input();
    ASSERT_TRUE(in.click("trigger"));
    auto body = h.bounds("body");
    ASSERT_TRUE(body.has_value());
    // The card lines up with the trigger; its padding and border set the content in.
    auto card = h.bounds("pop-content");
    ASSERT_TRUE(card.has_value());
    EXPECT_FLOAT_EQ(card->left(), h.bounds("trigger")->left());
    EXPECT_FLOAT_EQ(body->left(), card->left() + 9);
    EXPECT_GT(card->top(), h.bounds("trigger")->bottom());
    EXPECT_TRUE(trigger_saw.back());
    // A press inside keeps it open.
    in.click("body");
    EXPECT_TRUE(h.bounds("body").has_value());
    in.press("escape");
    EXPECT_FALSE(h.bounds("body").has_value());
    EXPECT_FALSE(trigger_saw.back());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(PopoverFixture, ClosesOnAnOutsideClickAndToggledByItsTrigger) {
    auto in = h.input();
    in.click("trigger");
    ASSERT_TRUE(h.bounds("body").has_value());
    in.click_at({390, 290});
    EXPECT_FALSE(h.bounds("body").has_value());
    in.click("trigger");
    in.click("trigger");
    EXPECT_FALSE(h.bounds("body").has_value());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PopoverFixture, TheRightButtonOpensAFlyoutThatWantsIt) {
    opens_with = gui::MouseButton::Right;
    h.redraw();
    auto in = h.input();
    in.click("trigger");
    EXPECT_FALSE(h.bounds("body").has_value());
    in.click("trigger", gui::MouseButton::Right);
    EXPECT_TRUE(h.bounds("body").has_value());
}

TEST(Popover, AControlledPopoverFollowsItsOwner) {
    bool open = false;
    testing::KitHarness h([&](gui::Window&, gui::Context<testing::FunctionView>&) {
        return popover("pop")
            .open(open)
            .on_open_change([&](bool o, gui::Window& w, gui::App&) {
                open = o;
                w.refresh();
            })
            .trigger([](bool, gui::Window&, gui::App&) {
                return gui::div().id("trigger").size(gui::px(30)).into_element();
            })
            .content([](const PopoverHandle&, gui::Window&, gui::App&) {
                return gui::div().id("body").size(gui::px(30)).into_element();
            })
            .into_element();
    });
    h.input().click("trigger");
    EXPECT_TRUE(open);
    EXPECT_TRUE(h.bounds("body").has_value());
    open = false;
    h.redraw();
    EXPECT_FALSE(h.bounds("body").has_value());
}

}  // namespace
}  // namespace gui_kit
