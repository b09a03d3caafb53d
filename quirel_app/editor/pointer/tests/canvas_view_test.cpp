#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quirel_app/editor/pointer/canvas_view.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"

namespace quirel_app::editor::pointer {
namespace {

using geometry::Point;

struct CanvasView : testing::PointerTest {
    template <typename F>
    void on_view(F&& f) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { f(e, cx.app()); });
    }
};

TEST_F(CanvasView, ResizingKeepsTheCentreAndNeverGoesBelowOnePixel) {
    on_view([](Editor& e, gui::App& app) { resize_canvas_view(e, app, 0, 0, 2); });
    EXPECT_EQ(viewport().view_width, 1);
    EXPECT_EQ(viewport().view_height, 1);
    EXPECT_EQ(viewport().device_scale, 2);
    on_view([](Editor& e, gui::App& app) { resize_canvas_view(e, app, 400, 300, 1); });
    const Point centre = canvas::screen_to_doc(viewport(), 200, 150);
    const double pan = viewport().pan_x;
    on_view([](Editor& e, gui::App& app) { resize_canvas_view(e, app, 600, 300, 1); });
    EXPECT_EQ(viewport().pan_x, pan + 100);
    EXPECT_EQ(canvas::screen_to_doc(viewport(), 300, 150), centre);
}

TEST_F(CanvasView, ActualSizeAnimatesOnlyWhenTheViewIsNotThere) {
    on_view([](Editor& e, gui::App& app) { zoom_canvas_to_actual_size(e, app, {100, 100}); });
    EXPECT_FALSE(viewport().animation) << "already at zoom 1 with the same pan";
    set_view(2.0);
    on_view([](Editor& e, gui::App& app) { zoom_canvas_to_actual_size(e, app, {100, 100}); });
    ASSERT_TRUE(viewport().animation);
    EXPECT_EQ(viewport().animation->to.zoom, 1);
    EXPECT_EQ(viewport().animation->duration, std::chrono::milliseconds(160));
}

TEST_F(CanvasView, TheWheelZoomsByAnExponentOfItsDelta) {
    const struct {
        double delta;
        double zoom;
    } cases[] = {{0, 1}, {200, std::exp(0.7)}, {-200, std::exp(-0.7)}};
    for (const auto& c : cases) {
        set_view(1.0);
        on_view([&](Editor& e, gui::App& app) { zoom_canvas_by_delta(e, app, c.delta, {50, 50}); });
        EXPECT_NEAR(viewport().zoom, c.zoom, 1e-12) << c.delta;
        EXPECT_FALSE(viewport().animation);
    }
}

TEST_F(CanvasView, APanStopsTheAnimationAndIgnoresAnUnboundedDelta) {
    set_view(2.0);
    on_view([](Editor& e, gui::App& app) { zoom_canvas_step(e, app, 1, {0, 0}); });
    ASSERT_TRUE(viewport().animation);
    on_view([](Editor& e, gui::App& app) { pan_canvas(e, app, std::numeric_limits<double>::infinity(), 5); });
    EXPECT_FALSE(viewport().animation);
    EXPECT_EQ(viewport().pan_y, 0);
    on_view([](Editor& e, gui::App& app) { pan_canvas(e, app, 3, 5); });
    EXPECT_EQ(viewport().pan_x, -3);
    EXPECT_EQ(viewport().pan_y, -5);
}

}  // namespace
}  // namespace quirel_app::editor::pointer
