#include "quirel_app/editor/guides/tour_hint.hpp"

#include <gtest/gtest.h>

#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;
using ui::components::tour::Tour;
using ui::components::tour::TourStep;

struct TourHint : testing::EditorFixture {
    const Tour& tour() { return read().tour.read(h.app); }
    void pass(std::chrono::milliseconds by) {
        advance(by);
        h.app.run_until_idle();
    }
};

TEST_F(TourHint, TheSetUpRunsFirstAndTheHintIsTheTourOnlyStep350MillisecondsLater) {
    const auto earlier = h.app.new_focus_handle();
    h.window().focus(earlier);
    // A longer tour already running gives way to the hint.
    read().tour.update(h.app, [&](Tour& t, gui::Context<Tour>& cx) {
        ui::components::tour::start_tour(t, {{"a", "A", "a"}, {"b", "B", "b"}}, h.window(), cx);
    });
    GuidedTask task{"flyer",
                    [](Editor& e, gui::Window&, EditorContext&) { e.tool = Tool{ToolKind::Text}; },
                    {"tool-text", "Add text", "Click in a frame and type."}};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { start_task_hint(e, task, w, cx); });
    h.app.run_until_idle();
    EXPECT_EQ(read().tool, Tool{ToolKind::Text});  // the text tool
    EXPECT_EQ(tour().steps.size(), 2u);
    pass(349ms);
    EXPECT_EQ(tour().steps.size(), 2u);
    pass(1ms);
    ASSERT_TRUE(tour().running());
    ASSERT_EQ(tour().steps.size(), 1u);
    EXPECT_EQ(tour().steps[0].target, "tool-text");
    EXPECT_EQ(tour().steps[0].title, "Add text");
    EXPECT_EQ(tour().steps[0].body, "Click in a frame and type.");
    EXPECT_EQ(*tour().current, 0u);
    EXPECT_EQ(h.window().focused(), tour().focus_handle.id());
    EXPECT_EQ(tour().previous_focus, earlier.id());

    read().tour.update(
        h.app, [&](Tour& t, gui::Context<Tour>& cx) { ui::components::tour::tour_next(t, h.window(), cx); });
    EXPECT_FALSE(tour().running());
}

TEST_F(TourHint, AHintWhoseEditorIsGoneShowsNothing) {
    const auto tour_entity = read().tour.downgrade();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        start_task_hint(e, {"card", {}, {"x", "X", "x"}}, w, cx);
    });
    editor = {};
    pass(400ms);
    EXPECT_FALSE(tour_entity.upgrade());
}

}  // namespace
}  // namespace quirel_app::editor
