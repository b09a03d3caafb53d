#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/scroll_thumb.hpp"
#include "gui/tests/harness.hpp"
#include "gui/text.hpp"

namespace gui {
namespace {

using testing::FunctionView;
using testing::Harness;

struct Copy {};

TEST(Elements, ClickCountsModifiersAndKeyboardClicks) {
    std::vector<ClickEvent> clicks;
    FocusHandle focus;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .child(div().id("button").w(px(100)).h(px(30)).track_focus(focus).on_click(
                [&](const ClickEvent& e, Window&, App&) { clicks.push_back(e); }))
            .into_element();
    });
    focus = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    ASSERT_TRUE(input.click("button"));
    ASSERT_TRUE(input.click("button", MouseButton::Left, Modifiers{.shift = true}));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].click_count, 1);
    EXPECT_EQ(clicks[1].click_count, 2);
    EXPECT_TRUE(clicks[1].modifiers.shift);
    h.clock->advance(std::chrono::seconds(1));
    input.click("button");
    EXPECT_EQ(clicks.back().click_count, 1);
    // A press on a focusable element focuses it; Enter then clicks from the keyboard.
    EXPECT_TRUE(focus.is_focused(h.window()));
    input.press("enter");
    EXPECT_TRUE(clicks.back().from_keyboard);
    input.press("enter", Modifiers{.control = true});
    EXPECT_EQ(clicks.size(), 4u);
}

// Presses the window system timed are counted by its times, whatever the program's clock did meanwhile.
TEST(Elements, ClicksCountByTheWindowSystemsTimesWhereItGivesThem) {
    std::vector<int> counts;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .on_click([&](const ClickEvent& e, Window&, App&) { counts.push_back(e.click_count); })
            .into_element();
    });
    h.window().refresh();
    h.app.run_until_idle();
    const auto press = [&](std::optional<std::uint32_t> at) {
        h.window().dispatch_mouse(MouseDownEvent{MouseButton::Left, {10, 10}, {}, 1, at}, h.app);
        h.window().dispatch_mouse(MouseUpEvent{MouseButton::Left, {10, 10}, {}, 1}, h.app);
    };
    press(1000);
    h.clock->advance(std::chrono::seconds(1));  // a slow frame between the two presses
    press(1012);
    h.clock->advance(std::chrono::seconds(1));
    press(1600);  // far apart by the window system's clock, though the program's did not move
    press(1700);
    h.clock->advance(std::chrono::seconds(1));
    press(std::nullopt);  // untimed presses go by the program's clock
    press(std::nullopt);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST(Elements, CaptureAndBubbleStopPropagationAndPreventDefault) {
    std::vector<std::string> order;
    FocusHandle outer_focus;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto log = [&](std::string name) {
            return [&order, name](const MouseDownEvent&, Window&, App&) { order.push_back(name); };
        };
        return div()
            .id("outer")
            .size_full()
            .track_focus(outer_focus)
            .on_mouse_down(MouseButton::Left, log("outer capture"), DispatchPhase::Capture)
            .on_mouse_down(MouseButton::Left, log("outer bubble"))
            .child(div().id("inner").w(px(50)).h(px(50)).on_mouse_down(
                MouseButton::Left,
                [&](const MouseDownEvent&, Window& w, App&) {
                    order.push_back("inner bubble");
                    w.prevent_default();
                }))
            .child(div().id("stopper").w(px(50)).h(px(50)).on_mouse_down(
                MouseButton::Left,
                [&](const MouseDownEvent&, Window& w, App&) {
                    order.push_back("stopper");
                    w.stop_propagation();
                }))
            .into_element();
    });
    outer_focus = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    input.click("inner");
    EXPECT_EQ(order, (std::vector<std::string>{"outer capture", "inner bubble", "outer bubble"}));
    EXPECT_FALSE(outer_focus.is_focused(h.window())) << "a default-prevented press must not move focus";
    order.clear();
    input.click("stopper");
    EXPECT_EQ(order, (std::vector<std::string>{"outer capture", "stopper"}));
}

TEST(Elements, OcclusionHoverStylesAndHoverEvents) {
    std::vector<bool> hover_events;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .child(div()
                       .id("below")
                       .absolute()
                       .left(px(0))
                       .top(px(0))
                       .w(px(100))
                       .h(px(100))
                       .bg(rgb(0xff0000))
                       .hover(style().bg(rgb(0x00ff00)))
                       .on_hover([&](bool on, Window&, App&) { hover_events.push_back(on); }))
            .child(
                div().id("cover").absolute().left(px(50)).top(px(0)).w(px(100)).h(px(100)).bg(rgb(0x0000ff)))
            .into_element();
    });
    auto input = h.input();
    input.move_to({25, 50});
    EXPECT_NE(h.dump().find("#below [0,0 100x100] hovered"), std::string::npos) << h.dump();
    input.move_to({75, 50});  // over both; the cover is on top and opaque
    EXPECT_EQ(h.dump().find("#below [0,0 100x100] hovered"), std::string::npos) << h.dump();
    EXPECT_EQ(hover_events, (std::vector<bool>{true, false}));
}

TEST(Elements, TabOrderFocusVisibleAndActionsFromTheFocusedElement) {
    std::vector<std::string> actions;
    FocusHandle a, b;
    int app_level = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto field = [&](const char* id, FocusHandle f) {
            return div().id(id).w(px(50)).h(px(20)).track_focus(f).on_action<Copy>(
                [&actions, id](const Copy&, Window&, App&) { actions.push_back(id); });
        };
        return div().size_full().child(field("a", a)).child(field("b", b)).into_element();
    });
    auto listener = h.app.on_action<Copy>(DispatchPhase::Bubble, [&](const Copy&, App&) { ++app_level; });
    a = h.app.new_focus_handle();
    b = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    EXPECT_TRUE(h.window().dispatch_action(Copy{}, h.app));
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(app_level, 1) << "with nothing focused only the app listens";
    input.press("tab");
    EXPECT_TRUE(a.is_focused(h.window()));
    EXPECT_TRUE(h.window().focus_visible());
    input.press("tab");
    EXPECT_TRUE(b.is_focused(h.window()));
    h.window().dispatch_action(Copy{}, h.app);
    EXPECT_EQ(actions, (std::vector<std::string>{"b"}));
    input.press("tab", Modifiers{.shift = true});
    EXPECT_TRUE(a.is_focused(h.window()));
    input.click("b");
    EXPECT_TRUE(b.is_focused(h.window()));
    EXPECT_FALSE(h.window().focus_visible()) << "focus from the mouse is not shown as a ring";
}

TEST(Elements, TabGoesRoundTheLastModalDrawnAndThePopoverOpenedFromIt) {
    FocusHandle behind, under_modal, ok, cancel, choice, after;
    bool popover = false;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto field = [](const char* id, const FocusHandle& f) {
            return div().id(id).w(px(50)).h(px(20)).track_focus(f);
        };
        auto sheet =
            div().id("sheet").keep_tab_inside().child(field("ok", ok)).child(field("cancel", cancel));
        if (popover) std::move(sheet).child(deferred(field("choice", choice)));
        return div()
            .size_full()
            .child(field("behind", behind))
            .child(div().id("under").keep_tab_inside().child(field("under-modal", under_modal)))
            .child(std::move(sheet))
            .child(field("after", after))
            .into_element();
    });
    for (auto* f : {&behind, &under_modal, &ok, &cancel, &choice, &after}) *f = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    const auto focused = [&] {
        for (auto [name, f] : {std::pair{"behind", &behind},
                               {"under-modal", &under_modal},
                               {"ok", &ok},
                               {"cancel", &cancel},
                               {"choice", &choice},
                               {"after", &after}}) {
            if (f->is_focused(h.window())) return std::string(name);
        }
        return std::string("nothing");
    };
    const auto presses = [&](int count, Modifiers modifiers) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            input.press("tab", modifiers);
            seen.push_back(focused());
        }
        return seen;
    };
    using Names = std::vector<std::string>;
    // From the window behind, Tab enters the modal drawn last and stays there, both ways.
    input.click("behind");
    EXPECT_EQ(presses(3, {}), (Names{"ok", "cancel", "ok"}));
    EXPECT_EQ(presses(3, Modifiers{.shift = true}), (Names{"cancel", "ok", "cancel"}));
    // A popover the modal opened is drawn above it, and Tab reaches it.
    popover = true;
    (void)h.view.update(h.app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
    h.app.run_until_idle();
    EXPECT_EQ(presses(3, {}), (Names{"choice", "ok", "cancel"}));
}

TEST(Elements, TheFocusOfAnElementThatGoesPassesToItsNearestDrawnAncestorOrBack) {
    FocusHandle panel, chip, field, toast_close;
    bool chip_shown = true, toast_shown = true;
    std::vector<std::string> actions;
    Harness h([&](Window&, Context<FunctionView>& cx) {
        const auto weak = cx.weak_entity();
        auto chips =
            div().id("panel").w(px(200)).h(px(100)).track_focus(panel).key_context("Panel").on_action<Copy>(
                [&](const Copy&, Window&, App&) { actions.push_back("panel"); });
        if (chip_shown) std::move(chips).child(div().id("chip").w(px(50)).h(px(20)).track_focus(chip));
        auto root = div()
                        .size_full()
                        .child(std::move(chips))
                        .child(div().id("field").w(px(50)).h(px(20)).track_focus(field).on_action<Copy>(
                            [&](const Copy&, Window&, App&) { actions.push_back("field"); }));
        // A toast's close button: the click that focuses it takes it away.
        if (toast_shown)
            std::move(root).child(
                div()
                    .id("close")
                    .w(px(20))
                    .h(px(20))
                    .track_focus(toast_close)
                    .on_click([&toast_shown, weak](const ClickEvent&, Window&, App& app) {
                        toast_shown = false;
                        (void)weak.update(app, [](FunctionView&, Context<FunctionView>& c) { c.notify(); });
                    }));
        return std::move(root).into_element();
    });
    panel = h.app.new_focus_handle();
    chip = h.app.new_focus_handle();
    field = h.app.new_focus_handle();
    toast_close = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    auto input = h.input();
    const auto rebuild = [&] {
        (void)h.view.update(h.app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
        h.app.run_until_idle();
    };

    // A chip inside the panel goes: the panel has the keys, not nothing.
    input.click("chip");
    ASSERT_TRUE(chip.is_focused(h.window()));
    chip_shown = false;
    rebuild();
    EXPECT_TRUE(panel.is_focused(h.window()));
    h.window().dispatch_action(Copy{}, h.app);
    EXPECT_EQ(actions, (std::vector<std::string>{"panel"}));

    // A control with no focusable ancestor gives the focus back to the element that had it before,
    // also when it goes before a frame showed it focused.
    input.click("field");
    const Point close = input.bounds_of("close")->center();
    h.window().dispatch_mouse(MouseDownEvent{MouseButton::Left, close, {}, 1, std::nullopt}, h.app);
    h.window().dispatch_mouse(MouseUpEvent{MouseButton::Left, close, {}, 1}, h.app);
    h.app.run_until_idle();
    ASSERT_FALSE(input.bounds_of("close"));
    EXPECT_TRUE(field.is_focused(h.window()));

    // An element focused before its first frame keeps the focus until it is drawn.
    chip_shown = true;
    h.window().focus(chip);
    EXPECT_TRUE(chip.is_focused(h.window()));
    rebuild();
    EXPECT_TRUE(chip.is_focused(h.window()));
}

TEST(Elements, ATooltipGoesWhenItsControlIsCoveredOrMoves) {
    bool covered = false;
    float top = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        auto root = div().size_full().relative().child(
            div().id("icon").absolute().top(px(top)).left(px(0)).w(px(30)).h(px(30)).tooltip(
                [](Window&, App&) {
                    return div().id("tip").p(px(4)).bg(rgb(0x222222)).child_text("Export").into_element();
                }));
        if (covered) std::move(root).child(div().id("sheet").absolute().inset(px(0)).occlude());
        return std::move(root).into_element();
    });
    auto input = h.input();
    const auto show_tip = [&] {
        input.move_to({300, 250});
        input.hover("icon");
        h.clock->advance(std::chrono::milliseconds(501));
        h.app.run_until_idle();
    };
    const auto rebuild = [&] {
        (void)h.view.update(h.app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
        h.app.run_until_idle();
    };
    show_tip();
    ASSERT_TRUE(input.bounds_of("tip"));
    // Covered by a sheet opened from the keyboard, with the pointer still.
    covered = true;
    rebuild();
    EXPECT_FALSE(input.bounds_of("tip"));
    covered = false;
    rebuild();

    // A tooltip still waiting when the sheet came does not show over it.
    input.move_to({300, 250});
    input.hover("icon");
    covered = true;
    rebuild();
    h.clock->advance(std::chrono::milliseconds(501));
    h.app.run_until_idle();
    EXPECT_FALSE(input.bounds_of("tip"));
    covered = false;
    rebuild();

    // Scrolled a little, still under the pointer that did not move, or away from under it.
    for (const float moved_to : {10.0f, 100.0f}) {
        top = 0;
        rebuild();
        show_tip();
        ASSERT_TRUE(input.bounds_of("tip"));
        rebuild();
        EXPECT_TRUE(input.bounds_of("tip")) << "a frame that moves nothing keeps it";
        top = moved_to;
        rebuild();
        EXPECT_FALSE(input.bounds_of("tip")) << "moved to " << moved_to;
    }
}

TEST(Elements, ScrollKeepsItsOffsetWithinTheContent) {
    Harness h([&](Window&, Context<FunctionView>&) {
        std::vector<AnyElement> rows;
        for (int i = 0; i < 10; ++i) rows.push_back(div().id(i).h(px(50)).flex_none().into_element());
        return div()
            .size_full()
            .child(div().id("list").w(px(200)).h(px(200)).flex_col().overflow_y_scroll().children(
                std::move(rows)))
            .into_element();
    });
    auto input = h.input();
    input.scroll({100, 100}, {0, -3});  // three lines down
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -60);
    input.scroll({100, 100}, {0, -100});
    EXPECT_FLOAT_EQ(input.bounds_of("9")->bottom(), 200) << "the offset stops at the end of the content";
    h.window().refresh();
    h.app.run_until_idle();
    EXPECT_FLOAT_EQ(input.bounds_of("9")->bottom(), 200) << "the offset is kept across frames";
    input.scroll({100, 100}, {0, 100});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, 0);
}

// A box scrolling on its own draws its bar: the thumb's length and place show the part in view, it
// follows the pointer that drags it, a press beside it pages, and what lies under the bar keeps its
// presses.
TEST(Elements, AScrollingBoxDrawsABarWhoseThumbScrollsIt) {
    int presses = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        std::vector<AnyElement> rows;
        for (int i = 0; i < 10; ++i) rows.push_back(div().id(i).h(px(50)).flex_none().into_element());
        rows[5] = div()
                      .id(5)
                      .h(px(50))
                      .flex_none()
                      .on_mouse_down(MouseButton::Left, [&](const MouseDownEvent&, Window& w,
                                                            App&) { ++presses, w.stop_propagation(); })
                      .into_element();
        return div()
            .size_full()
            .child(div().id("list").w(px(200)).h(px(200)).flex_col().overflow_y_scroll().children(
                std::move(rows)))
            .child(div().id("short").w(px(200)).h(px(200)).flex_col().overflow_y_scroll().child(
                div().h(px(100))))
            .into_element();
    });
    // The thumbs drawn, along the right edge of each box.
    const auto thumbs = [&] {
        std::vector<Bounds> found;
        for (const Primitive& p : h.window().scene().primitives)
            if (const auto* quad = std::get_if<Quad>(&p);
                quad && quad->bounds.size.width == scroll_thumb_width)
                found.push_back(quad->bounds);
        return found;
    };
    auto input = h.input();
    const auto thumb_at = [&](float top) {
        const std::vector<Bounds> shown = thumbs();
        ASSERT_EQ(shown.size(), 1u) << "none for the box whose content fits";
        EXPECT_FLOAT_EQ(shown[0].right(), 200 - scroll_thumb_inset);
        EXPECT_FLOAT_EQ(shown[0].size.height, 80) << "200 of 500 px in view";
        EXPECT_FLOAT_EQ(shown[0].top(), top);
    };
    thumb_at(0);
    input.scroll({100, 100}, {0, -3});
    thumb_at(24);

    const Point grip{195, 64};
    input.mouse_down(grip);
    input.move_to({grip.x, grip.y + 60});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -210) << "half the travel is half the content";
    input.move_to({grip.x, grip.y + 500});
    input.mouse_up({grip.x, grip.y + 500});
    EXPECT_FLOAT_EQ(input.bounds_of("9")->bottom(), 200);
    thumb_at(120);
    input.mouse_down({195, 10});
    input.mouse_up({195, 10});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -100) << "a view's height back";

    input.mouse_down({195, 175});
    input.mouse_up({195, 175});
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -100) << "the row under the bar took the press";
}

// A row asks the list around it to show it: the list scrolls by the least that does, and shows the
// start of a row taller than itself.
TEST(Elements, AChildBroughtIntoViewScrollsTheListAroundItByTheLeastNeeded) {
    struct Case {
        int row;
        float scrolled_first;  // the wheel's lines before the ask
        float top;             // where the row's top ends
    };
    for (const Case c : {Case{6, 0, 150}, Case{1, -100, 0}, Case{4, 0, 0}, Case{2, 0, 100}}) {
        bool reveal = false;
        Harness h([&](Window&, Context<FunctionView>&) {
            std::vector<AnyElement> rows;
            for (int i = 0; i < 10; ++i) {
                auto row = div().id(i).relative().h(px(i == 4 ? 300 : 50)).flex_none();
                if (i == c.row) {
                    auto asks = canvas<int>(
                        [&](Bounds bounds, Window& w, App&) {
                            if (std::exchange(reveal, false)) w.scroll_into_view(bounds);
                            return 0;
                        },
                        [](Bounds, int&, Window&, App&) {});
                    std::move(row).child(
                        AnyElement(std::make_unique<Canvas<int>>(std::move(asks).absolute().size_full())));
                }
                rows.push_back(std::move(row).into_element());
            }
            return div()
                .size_full()
                .child(div().id("list").w(px(200)).h(px(200)).flex_col().overflow_y_scroll().children(
                    std::move(rows)))
                .into_element();
        });
        auto input = h.input();
        input.scroll({100, 100}, {0, c.scrolled_first});
        reveal = true;
        h.window().refresh();
        h.app.run_until_idle();  // the frame that asks
        h.app.run_until_idle();  // the next, drawn with the list moved
        EXPECT_FLOAT_EQ(input.bounds_of(std::to_string(c.row))->origin.y, c.top) << "row " << c.row;
    }
}

// Rows with a background hide the list from the hover, yet the wheel over them scrolls it; a box
// laid over the list, not inside it, keeps the wheel from it.
TEST(Elements, TheWheelReachesTheScrollingBoxAroundAnOpaqueChildButNotUnderACover) {
    Harness h([&](Window&, Context<FunctionView>&) {
        std::vector<AnyElement> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back(div().id(i).h(px(50)).flex_none().bg(rgb(0xdddddd)).into_element());
        return div()
            .size_full()
            .relative()
            .child(div().id("list").w(px(200)).h(px(200)).flex_col().overflow_y_scroll().children(
                std::move(rows)))
            .child(div().absolute().left(px(0)).top(px(150)).w(px(200)).h(px(50)).bg(rgb(0xffffff)))
            .into_element();
    });
    auto input = h.input();
    input.scroll({100, 100}, {0, -1});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -20) << "over a row";
    input.scroll({100, 175}, {0, -1});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, -20) << "over the cover";
    input.scroll({100, 100}, {0, 1});
    EXPECT_FLOAT_EQ(input.bounds_of("0")->origin.y, 0) << "back over a row";
}

TEST(Elements, TypedDragAndDropWithDragOverStylesAndCancel) {
    struct Card {
        int number;
    };
    struct Other {};
    std::vector<int> dropped;
    int other_drops = 0;
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .child(div().id("card").w(px(50)).h(px(50)).on_drag<Card>(
                Card{7},
                [](const Card&, Window&, App&) {
                    return div().id("ghost").w(px(20)).h(px(20)).bg(rgb(0x888888)).into_element();
                }))
            .child(div()
                       .id("target")
                       .w(px(100))
                       .h(px(100))
                       .role(Role::List)
                       .drag_over<Card>(style().bg(rgb(0x00ff00)))
                       .on_drop<Card>([&](const Card& c, Window&, App&) { dropped.push_back(c.number); })
                       .on_drop<Other>([&](const Other&, Window&, App&) { ++other_drops; }))
            .into_element();
    });
    auto input = h.input();
    const Point from = input.bounds_of("card")->center();
    const Point to = input.bounds_of("target")->center();
    input.mouse_down(from);
    input.move_to({from.x + 10, from.y});
    EXPECT_TRUE(h.window().active_drag());
    EXPECT_TRUE(input.bounds_of("ghost").has_value()) << "the dragged view is drawn";
    input.press("escape");
    EXPECT_FALSE(h.window().active_drag()) << "escape cancels";
    input.mouse_up(from);
    input.drag(from, to);
    EXPECT_EQ(dropped, (std::vector<int>{7}));
    EXPECT_EQ(other_drops, 0);
    EXPECT_FALSE(h.window().active_drag());
}

TEST(Elements, TooltipAppearsAfterTheHoverDelayAndHides) {
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .child(div().id("icon").w(px(30)).h(px(30)).tooltip([](Window&, App&) {
                return div().id("tip").p(px(4)).bg(rgb(0x222222)).child_text("Save").into_element();
            }))
            .into_element();
    });
    auto input = h.input();
    input.hover("icon");
    EXPECT_FALSE(input.bounds_of("tip"));
    h.clock->advance(std::chrono::milliseconds(499));
    h.app.run_until_idle();
    EXPECT_FALSE(input.bounds_of("tip"));
    h.clock->advance(std::chrono::milliseconds(2));
    h.app.run_until_idle();
    ASSERT_TRUE(input.bounds_of("tip"));
    EXPECT_GE(input.bounds_of("tip")->top(), 15.0f);
    input.move_to({300, 250});
    EXPECT_FALSE(input.bounds_of("tip"));
    // Leaving before the delay cancels the pending tooltip.
    input.hover("icon");
    input.move_to({300, 250});
    h.clock->advance(std::chrono::seconds(1));
    h.app.run_until_idle();
    EXPECT_FALSE(input.bounds_of("tip"));
}

TEST(Elements, OnlyNotifiedViewsRedrawAndElementStateLivesWhileRendered) {
    struct Seen {
        int frames = 0;
    };
    bool show = true;
    std::shared_ptr<Seen> kept;
    Harness h([&](Window& w, Context<FunctionView>&) {
        auto d = div().size_full();
        if (show) {
            w.push_element_id("panel");
            kept = w.use_keyed_state<Seen>("seen", [] { return Seen{}; });
            ++kept->frames;
            w.pop_element_id();
        }
        return std::move(d).into_element();
    });
    const auto frames = h.window().frame_count();
    h.app.run_until_idle();
    EXPECT_EQ(h.window().frame_count(), frames) << "nothing changed, nothing drawn";
    h.view.update(h.app, [](FunctionView&, Context<FunctionView>& cx) { cx.notify(); });
    h.app.run_until_idle();
    EXPECT_EQ(h.window().frame_count(), frames + 1);
    EXPECT_EQ(kept->frames, 2);
    show = false;
    h.window().refresh();
    h.app.run_until_idle();
    show = true;
    h.window().refresh();
    h.app.run_until_idle();
    EXPECT_EQ(kept->frames, 1) << "state of an element that skipped a frame starts again";
}

TEST(Elements, AnimationsRunForTheGivenDurationOnce) {
    std::vector<float> seen;
    Harness h([&](Window&, Context<FunctionView>&) {
        return with_animation<Div>("fade", div().id("box").size(px(10)),
                                   Animation{std::chrono::milliseconds(300)},
                                   [&](Div d, float t) {
                                       seen.push_back(t);
                                       return std::move(d).opacity(t);
                                   })
            .into_element();
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0);
    h.clock->advance(std::chrono::milliseconds(150));
    h.app.run_until_idle();
    EXPECT_NEAR(seen.back(), 0.5f, 1e-3);
    h.clock->advance(std::chrono::seconds(1));
    h.app.run_until_idle();
    EXPECT_FLOAT_EQ(seen.back(), 1);
    const auto frames = seen.size();
    h.clock->advance(std::chrono::seconds(1));
    h.app.run_until_idle();
    EXPECT_EQ(seen.size(), frames) << "a finished one-shot animation stops redrawing";
}

TEST(Elements, AccessibilityTreeNamesRolesByLabelOrText) {
    Harness h([&](Window&, Context<FunctionView>&) {
        return div()
            .size_full()
            .role(Role::Toolbar)
            .label("Tools")
            .child(div().id("bold").role(Role::Button).toggled(true).child_text("Bold"))
            .child(div()
                       .id("size")
                       .role(Role::Slider)
                       .label("Size")
                       .value("12")
                       .description("Text size in points"))
            .child(div().role(Role::TabList).child(div().role(Role::Tab).selected(true).child_text("Page")))
            .into_element();
    });
    const AccessNode tree = h.window().frame_record().accessibility_tree();
    ASSERT_EQ(tree.children.size(), 1u);
    const AccessNode& toolbar = tree.children[0];
    EXPECT_EQ(toolbar.role, Role::Toolbar);
    EXPECT_EQ(toolbar.name, "Tools");
    ASSERT_EQ(toolbar.children.size(), 3u);
    EXPECT_EQ(toolbar.children[0].name, "Bold");
    EXPECT_TRUE(toolbar.children[0].states.toggled);
    EXPECT_EQ(toolbar.children[1].value, "12");
    EXPECT_EQ(toolbar.children[1].description, "Text size in points");
    EXPECT_TRUE(toolbar.children[0].description.empty());
    const std::string dump = h.window().frame_record().dump();
    EXPECT_NE(dump.find("slider#size \"Size\" =12 ["), std::string::npos) << dump;
    EXPECT_NE(dump.find(" ~\"Text size in points\"\n"), std::string::npos) << dump;
    EXPECT_EQ(toolbar.children[2].children.at(0).name, "Page");
    EXPECT_TRUE(toolbar.children[2].children.at(0).states.selected);
}

}  // namespace
}  // namespace gui
