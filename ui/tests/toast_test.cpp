#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/appearance.hpp"
#include "ui/easing.hpp"
#include "ui/tests/reference_image.hpp"
#include "ui/toast.hpp"

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(EmphasizedEase, StartsSlowlyAndEndsAtOne) {
    EXPECT_EQ(emphasized_ease(-1), emphasized_ease(0));
    EXPECT_NEAR(emphasized_ease(0), 0, 1e-5);
    EXPECT_NEAR(emphasized_ease(1), 1, 1e-5);
    EXPECT_NEAR(emphasized_ease(2), 1, 1e-5);
    EXPECT_GT(emphasized_ease(0.5f), 0.8f);  // most of the way by the middle
    EXPECT_LT(emphasized_ease(0.25f), emphasized_ease(0.5f));
}

// A window whose root places the toast above its content, as the editor window does, and counts
// the keys that reach it.
struct ToastFixture : ::testing::Test {
    int keys_reaching_root = 0;
    gui_kit::testing::KitHarness h{
        [this](gui::Window& window, gui::Context<gui_kit::testing::FunctionView>& cx) {
            auto root = gui::div().id("root").size_full().relative().on_key_down(
                [this](const gui::KeyDownEvent&, gui::Window&, gui::App&) { ++keys_reaching_root; });
            if (auto toast = toast_overlay(window, cx.app())) std::move(root).child(std::move(*toast));
            return std::move(root).into_element();
        },
        {800, 400}};
    gui::WindowId second = gui_kit::open_window(
        h.app,
        [] {
            gui::WindowOptions options;
            options.size = {800, 400};
            return options;
        }(),
        [this](gui::Window&, gui::App&) { return gui::AnyView(h.view); });

    std::optional<std::string> shown() {
        if (!h.app.has_global<ToastState>() || !h.app.global<ToastState>().current) return std::nullopt;
        return h.app.global<ToastState>().current->message;
    }
    void wait(std::chrono::milliseconds by) {
        h.clock->advance(by);
        h.app.run_until_idle();
    }
    bool drawn_in(gui::WindowId id) {
        return h.app.window(id)->frame_record().find("toast-close") != nullptr;
    }
};

TEST_F(ToastFixture, TimersTicketsAndTheButtons) {
    struct Step {
        enum Kind { Show, Sticky, Wait, Click, Tab, Press, ShiftPress, Dismiss } kind;
        std::string text = "";
        std::chrono::milliseconds by = 0ms;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"ordinary toasts 5 s apart: the first timer leaves the second",
         {{Step::Show, "one"}, {Step::Wait, "", 5000ms}, {Step::Show, "two"}, {Step::Wait, "", 3500ms}},
         "two"},
        {"... and the second goes 8 s after it was shown",
         {{Step::Show, "one"}, {Step::Wait, "", 5000ms}, {Step::Show, "two"}, {Step::Wait, "", 8000ms}},
         std::nullopt},
        {"a sticky toast outlives an earlier timer",
         {{Step::Show, "one"}, {Step::Wait, "", 2000ms}, {Step::Sticky, "alert"}, {Step::Wait, "", 60000ms}},
         "alert"},
        {"an ordinary toast replaces a sticky one and goes",
         {{Step::Sticky, "alert"}, {Step::Show, "one"}, {Step::Wait, "", 8000ms}},
         std::nullopt},
        {"closed by the user, its timer later does nothing",
         {{Step::Show, "one"}, {Step::Click, "toast-close"}, {Step::Wait, "", 8000ms}},
         std::nullopt},
        {"dismissing with no toast redraws nothing", {{Step::Dismiss}}, std::nullopt},
        {"Shift+Enter on the focused close button does nothing",
         {{Step::Sticky, "alert"}, {Step::Tab}, {Step::ShiftPress, "enter"}},
         "alert"},
        {"Enter alone closes it",
         {{Step::Sticky, "alert"}, {Step::Tab}, {Step::Press, "enter"}},
         std::nullopt},
        {"Space alone closes it",
         {{Step::Sticky, "alert"}, {Step::Tab}, {Step::Press, "space"}},
         std::nullopt},
        {"another key passes through", {{Step::Sticky, "alert"}, {Step::Tab}, {Step::Press, "x"}}, "alert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dismiss_toast(h.app);
        h.app.run_until_idle();
        keys_reaching_root = 0;
        int keys_pressed = 0, keys_passed = 0;
        for (const auto& step : c.steps) {
            auto in = h.input();
            switch (step.kind) {
                case Step::Show:
                case Step::Sticky:
                    show_toast(Toast{step.text, std::nullopt, step.kind == Step::Sticky}, h.app);
                    h.app.run_until_idle();
                    break;
                case Step::Wait:
                    wait(step.by);
                    break;
                case Step::Click:
                    EXPECT_TRUE(in.click(step.text));
                    break;
                case Step::Tab:
                    in.press("tab");
                    break;
                case Step::Press:
                case Step::ShiftPress:
                    in.press(step.text, gui::Modifiers{.shift = step.kind == Step::ShiftPress});
                    ++keys_pressed;
                    keys_passed += step.kind == Step::ShiftPress || step.text == "x";
                    break;
                case Step::Dismiss: {
                    const auto frames = h.window().frame_count();
                    dismiss_toast(h.app);
                    h.app.run_until_idle();
                    EXPECT_EQ(h.window().frame_count(), frames);
                    break;
                }
            }
        }
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(drawn_in(h.window_id), c.expected.has_value());
        if (keys_pressed) {
            EXPECT_EQ(keys_reaching_root, keys_passed);
        }
    }
}

TEST(Toasts, DismissingBeforeAnyToastCreatesNoState) {
    gui::App app;
    dismiss_toast(app);
    EXPECT_FALSE(app.has_global<ToastState>());
}

TEST_F(ToastFixture, AnActionClosesTheToastBeforeItsCallbackRuns) {
    int ran = 0;
    auto callback = std::make_shared<const std::function<void(gui::App&)>>([&](gui::App& app) {
        ++ran;
        show_toast(Toast{"from the action"}, app);
    });
    show_toast(Toast{"Saved.", ToastAction{"Undo", callback}, false}, h.app);
    h.app.run_until_idle();
    ASSERT_TRUE(h.input().click("toast-action"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(shown(), "from the action");
    // Enter on the focused action runs it too.
    show_toast(Toast{"Saved.", ToastAction{"Undo", callback}, true}, h.app);
    h.app.run_until_idle();
    h.input().press("tab");
    h.input().press("enter");
    EXPECT_EQ(ran, 2);
}

TEST_F(ToastFixture, EveryWindowShowsTheOneToastAndClosingItInOneClosesBoth) {
    show_toast(Toast{"Saved."}, h.app);
    h.app.run_until_idle();
    EXPECT_TRUE(drawn_in(h.window_id));
    EXPECT_TRUE(drawn_in(second));
    gui::headless::InputDriver other(h.app, second);
    ASSERT_TRUE(other.click("toast-close"));
    EXPECT_FALSE(drawn_in(h.window_id));
    EXPECT_FALSE(drawn_in(second));
}

TEST_F(ToastFixture, TheEntranceIsShorterAndStillWithReducedMotion) {
    const auto opacity = [&] {
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* o = std::get_if<gui::PushOpacity>(&p)) return o->opacity;
        }
        return 1.0f;
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        h.app.reduce_motion = reduce;
        dismiss_toast(h.app);
        h.app.run_until_idle();
        show_toast(Toast{"Saved."}, h.app);
        h.app.run_until_idle();
        wait(40ms);
        const float expected = emphasized_ease(reduce ? 0.5f : 0.25f);
        EXPECT_NEAR(opacity(), expected, 0.02f);
        wait(40ms);
        if (reduce) {
            EXPECT_EQ(opacity(), 1.0f);
        } else {
            EXPECT_LT(opacity(), 1.0f);
        }
    }
}

TEST_F(ToastFixture, ALongMessageStaysInsideTheBoxBesideItsButtons) {
    std::string message;
    for (int i = 0; i < 40; ++i) message += "The file could not be saved ";
    show_toast(Toast{message, ToastAction{"Retry", nullptr}, true}, h.app);
    h.app.run_until_idle();
    wait(1000ms);
    const auto box = h.bounds("toast");
    const auto close = h.bounds("toast-close");
    const auto action = h.bounds("toast-action");
    ASSERT_TRUE(box && close && action);
    EXPECT_LE(box->size.width, 560);
    EXPECT_EQ(close->size.width, 28);
    EXPECT_EQ(close->size.height, 28);
    EXPECT_EQ(action->size.height, 28);
    EXPECT_LE(close->origin.x + close->size.width, box->origin.x + box->size.width);
}

// The kit root draws the toast above the dialogs; a sticky toast with an action in each theme.
TEST(ToastScreenshot, AStickyToastWithAnActionMatchesItsReferencePerTheme) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div().size_full().into_element();
        },
        {640, 160});
    install_theme(h.app);
    install_toast_layer(h.app);
    show_toast(Toast{"The file could not be saved: the disk is full", ToastAction{"Retry", nullptr}, true},
               h.app);
    h.app.run_until_idle();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        apply_theme_mode(dark, h.app);
        h.clock->advance(1s);
        h.redraw();
        testing::expect_matches_reference(h.window(),
                                          dark ? "sticky_toast_dark.png" : "sticky_toast_light.png");
    }
}

}  // namespace
}  // namespace ui
