#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "texts/language.hpp"
#include "ui/appearance.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/components/tour.hpp"
#include "ui/tests/reference_image.hpp"

namespace ui::components::tour {
namespace {

using namespace std::chrono_literals;

TEST(Tour, TheCoachCardGoesBesideTheTargetInsideTheWindow) {
    struct Case {
        gui::Bounds target;
        gui::Point card;
    };
    const Case cases[] = {
        {{{100, 100}, {40, 40}}, {156, 100}},   // right
        {{{1100, 100}, {60, 40}}, {784, 100}},  // left: 1176 + 300 > 1192
        {{{0, 100}, {1200, 40}}, {450, 156}},   // centred below
        {{{0, 700}, {1200, 40}}, {450, 494}},   // centred above: 756 + 190 > 800
        {{{-500, -500}, {10, 10}}, {8, 8}},     // clamped
    };
    for (const auto& c : cases) EXPECT_EQ(coach_card_origin(c.target, {1200, 800}), c.card);

    const gui::Bounds partly_outside[] = {
        {{-50, -50}, {100, 100}}, {{1150, 750}, {100, 100}}, {{-10, 300}, {1300, 20}}};
    for (const auto& target : partly_outside) {
        for (const gui::Bounds& rect : scrim_rectangles(target, {1200, 800})) {
            EXPECT_GE(rect.size.width, 0);
            EXPECT_GE(rect.size.height, 0);
        }
    }
}

struct TourFixture : ::testing::Test {
    std::optional<gui::Entity<Tour>> tour;
    bool show_target = true;
    std::vector<std::string> propagated;
    std::vector<bool> finished;
    gui::FocusHandle page_focus;
    gui::Subscription on_finished;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            auto page = gui::div()
                            .id("page")
                            .size_full()
                            .relative()
                            .track_focus(page_focus)
                            .on_key_down([this](const gui::KeyDownEvent& e, gui::Window&, gui::App&) {
                                propagated.push_back(e.key);
                            });
            if (show_target) {
                std::move(page).child(gui::div()
                                          .absolute()
                                          .left(gui::px(40))
                                          .top(gui::px(60))
                                          .w(gui::px(120))
                                          .h(gui::px(40))
                                          .bg(gui::rgb(0x3b82f6))
                                          .child(bounds_publisher("target")));
            }
            if (tour) std::move(page).child(gui::AnyView(*tour).into_element());
            return std::move(page).into_element();
        },
        {480, 320}};

    void SetUp() override {
        page_focus = h.app.new_focus_handle();
        tour = h.app.new_entity<Tour>([this](gui::Context<Tour>&) { return Tour(h.app); });
        on_finished =
            h.app.subscribe_event(tour->id(), typeid(TourFinished), [this](gui::App&, const void* e) {
                finished.push_back(static_cast<const TourFinished*>(e)->skipped);
                return true;
            });
        h.redraw();
        h.window().focus(page_focus);
        h.redraw();
    }
    void start(std::vector<std::string> targets) {
        std::vector<TourStep> steps;
        for (std::size_t i = 0; i < targets.size(); ++i)
            steps.push_back(
                {targets[i], "Step title " + std::to_string(i + 1), "What this part of the window does."});
        tour->update(h.app, [&](Tour& t, gui::Context<Tour>& cx) { start_tour(t, steps, h.window(), cx); });
    }
    const Tour& state() { return tour->read(h.app); }
    std::string dump() { return gui::headless::dump_tree(h.window()); }
};

TEST_F(TourFixture, ATargetNeverDrawnCostsThreeFramesAndTheFourthMissMovesOn) {
    show_target = false;
    start({"nowhere", "nowhere", "target"});
    EXPECT_TRUE(tour->read(h.app).focus_handle.is_focused(h.window()));
    for (int frame = 1; frame <= 3; ++frame) {
        h.app.draw_windows();
        EXPECT_EQ(state().misses, frame);
        EXPECT_EQ(state().current, 0u);
        EXPECT_FALSE(h.bounds("coach"));
    }
    h.app.draw_windows();
    EXPECT_EQ(state().current, 1u);
    EXPECT_EQ(state().misses, 0);

    // The last step whose target never shows ends the tour as completed.
    start({"nowhere"});
    for (int frame = 0; frame < 4; ++frame) h.app.draw_windows();
    EXPECT_FALSE(state().current.has_value());
    EXPECT_EQ(finished, (std::vector<bool>{false}));
}

TEST_F(TourFixture, TheKeysStepTheTourAndAreAlwaysConsumed) {
    start({"target", "target", "target"});
    h.redraw();
    ASSERT_TRUE(h.bounds("coach"));
    EXPECT_FALSE(h.bounds("tour-back"));
    h.input().press("left");
    EXPECT_EQ(state().current, 0u);
    h.input().press("right");
    EXPECT_EQ(state().current, 1u);
    h.input().press("a");
    h.input().press("enter");
    EXPECT_EQ(state().current, 2u);
    EXPECT_NE(dump().find("'Done'"), std::string::npos);
    h.input().press("left");
    EXPECT_EQ(state().current, 1u);
    EXPECT_TRUE(h.bounds("tour-back"));
    EXPECT_EQ(propagated, (std::vector<std::string>{"a"}));

    h.input().press("escape");
    EXPECT_FALSE(state().current.has_value());
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_TRUE(page_focus.is_focused(h.window()));
    EXPECT_FALSE(h.bounds("coach"));
    // Idle, the tour hears nothing.
    h.input().press("escape");
    EXPECT_EQ(propagated, (std::vector<std::string>{"a", "escape"}));

    start({"target"});
    h.redraw();
    h.input().press("right");
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
}

TEST_F(TourFixture, ARestartWhileRunningStillGivesTheFocusBackToThePage) {
    start({"target", "target"});
    start({"target"});
    ASSERT_EQ(state().steps.size(), 1u);
    h.redraw();
    h.input().press("right");
    EXPECT_EQ(finished, (std::vector<bool>{false}));
    EXPECT_TRUE(page_focus.is_focused(h.window()));
}

TEST_F(TourFixture, TheCounterReadsInTheInterfaceLanguage) {
    start({"target", "target", "target", "target", "target"});
    h.redraw();
    for (int i = 0; i < 2; ++i) h.input().press("right");
    EXPECT_NE(dump().find("'Step 3 of 5'"), std::string::npos);
    texts::set_ui_language(texts::Language::Hungarian);
    h.redraw();
    EXPECT_NE(dump().find("'Lépés: 3/5'"), std::string::npos);
    texts::set_ui_language(texts::Language::English);

    ASSERT_TRUE(h.input().click("tour-skip"));
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    start({"target"});
    tour->update(h.app, [&](Tour& t, gui::Context<Tour>& cx) { start_tour(t, {}, h.window(), cx); });
    EXPECT_EQ(state().steps.size(), 1u);  // an empty list changes nothing
}

TEST_F(TourFixture, TheCardRisesIntoPlaceUnlessMotionIsReduced) {
    const gui::Point at = coach_card_origin({{40, 60}, {120, 40}}, {480, 320});
    start({"target"});
    h.app.draw_windows();
    EXPECT_EQ(h.bounds("coach")->origin, (at + gui::Point{0, 8}));
    h.clock->advance(200ms);
    h.redraw();
    EXPECT_EQ(h.bounds("coach")->origin, at);

    h.app.reduce_motion = true;
    start({"target", "target"});
    h.app.draw_windows();
    EXPECT_EQ(h.bounds("coach")->origin, at);
}

TEST_F(TourFixture, AStepMatchesItsReferencePerTheme) {
    install_theme(h.app);
    start({"target", "target", "target"});
    h.redraw();
    h.input().press("right");
    h.clock->advance(200ms);
    for (const bool dark : {false, true}) {
        apply_theme_mode(dark, h.app);
        h.redraw();
        ui::testing::expect_matches_reference(h.window(),
                                              dark ? "tour_step_dark.png" : "tour_step_light.png");
    }
}

}  // namespace
}  // namespace ui::components::tour
