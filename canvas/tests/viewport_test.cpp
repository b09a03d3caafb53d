#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "canvas/viewport.hpp"

namespace canvas {
namespace {

using namespace std::chrono_literals;

const gui::Instant kStart{std::chrono::seconds(10)};

TEST(ZoomLadder, StepsFromTheBaseZoom) {
    struct Case {
        double from;
        int direction;
        double expected;
    };
    const Case cases[] = {
        {1, 1, 1.5},   {1.5, 1, 2},      {1, -1, 0.6667}, {1.0005, 1, 1.5},   {1.0005, -1, 0.6667},
        {128, 1, 128}, {0.01, -1, 0.01}, {0.6667, 1, 1},  {0.0833, -1, 0.05}, {100, 1, 128},
    };
    for (const Case& c : cases) {
        Viewport viewport;
        viewport.zoom = c.from;
        zoom_step(viewport, c.direction, std::nullopt, 0, 0);
        EXPECT_EQ(viewport.zoom, c.expected) << c.from << " " << c.direction;
        EXPECT_FALSE(viewport.animation);
    }
}

TEST(ZoomLadder, ASecondStepWithinTheAnimationStartsFromItsTarget) {
    Viewport viewport;
    viewport.view_width = 1000;
    viewport.view_height = 800;
    zoom_step(viewport, 1, kStart, 500, 400);
    ASSERT_TRUE(viewport.animation);
    EXPECT_EQ(viewport.zoom, 1);  // unchanged until a frame advances it
    EXPECT_EQ(viewport.animation->to.zoom, 1.5);
    EXPECT_TRUE(advance_animation(viewport, kStart + 80ms));
    EXPECT_GT(viewport.zoom, 1);
    EXPECT_LT(viewport.zoom, 1.5);
    zoom_step(viewport, 1, kStart + 80ms, 500, 400);
    EXPECT_EQ(viewport.animation->to.zoom, 2);
    EXPECT_FALSE(advance_animation(viewport, kStart + 80ms + 160ms));
    EXPECT_EQ(viewport.zoom, 2);
    EXPECT_FALSE(viewport.animation);
    // The document point under the anchor stayed under it.
    const geometry::Point q = screen_to_doc(viewport, 500, 400);
    EXPECT_NEAR(q.x, 500, 1e-9);
    EXPECT_NEAR(q.y, 400, 1e-9);
}

TEST(ZoomLadder, BeyondAnEndLeavesARunningAnimationAlone) {
    Viewport viewport;
    viewport.zoom = 96;
    zoom_step(viewport, 1, kStart, 0, 0);
    ASSERT_TRUE(viewport.animation);
    zoom_step(viewport, 1, kStart + 10ms, 0, 0);
    EXPECT_EQ(viewport.animation->to.zoom, 128);
    EXPECT_EQ(viewport.animation->start, kStart);
}

TEST(ZoomToRect, FitsAPageWithAMarginAndCentresIt) {
    Viewport viewport;
    resize_view(viewport, 1000, 800, 1);
    zoom_to_rect(viewport, {0, 0, 595, 842}, std::nullopt);
    EXPECT_DOUBLE_EQ(viewport.zoom, 720.0 / 842.0);
    EXPECT_NEAR(viewport.zoom, 0.8551, 1e-4);
    const geometry::Point centre = doc_to_screen(viewport, 297.5, 421);
    EXPECT_NEAR(centre.x, 500, 1e-9);
    EXPECT_NEAR(centre.y, 400, 1e-9);
    EXPECT_FALSE(viewport.animation);
}

TEST(TurnToRect, KeepsTheZoomAndThePlaceAcrossThePageAndShowsTheNextPagesTop) {
    Viewport viewport;
    resize_view(viewport, 1000, 800, 1);
    viewport.zoom = 1.5;
    viewport.pan_x = -120;
    viewport.pan_y = -2000;
    const geometry::Rect page3{0, 1724, 595, 2566}, page4{0, 2586, 595, 3428};
    turn_to_rect(viewport, page3, page4, std::nullopt);
    EXPECT_EQ(viewport.zoom, 1.5);
    EXPECT_EQ(viewport.pan_x, -120);
    EXPECT_NEAR(doc_to_screen(viewport, 0, page4.y0).y, 40, 1e-9);
    // Facing pages: the right-hand page stands where the left-hand one stood.
    const geometry::Rect right{595, 2586, 1190, 3428};
    turn_to_rect(viewport, page4, right, std::nullopt);
    EXPECT_NEAR(doc_to_screen(viewport, right.x0, 0).x, -120, 1e-9);
    // A page that fits at the zoom is shown whole, centred.
    viewport.zoom = 0.5;
    turn_to_rect(viewport, page3, page4, std::nullopt);
    EXPECT_EQ(viewport.zoom, 0.5);
    EXPECT_NEAR(doc_to_screen(viewport, 0, (page4.y0 + page4.y1) / 2).y, 400, 1e-9);
    EXPECT_FALSE(viewport.animation);
}

TEST(ZoomToRect, APointHitsTheZoomMaximum) {
    Viewport viewport;
    resize_view(viewport, 1000, 800, 1);
    zoom_to_rect(viewport, {10, 10, 10, 10}, std::nullopt);
    EXPECT_EQ(viewport.zoom, 128);
}

TEST(ZoomToRect, AnimatesTheViewCentreInAStraightLine) {
    Viewport viewport;
    resize_view(viewport, 1000, 800, 1);
    const geometry::Point from = screen_to_doc(viewport, 500, 400);
    zoom_to_rect(viewport, {0, 0, 595, 842}, kStart);
    ASSERT_TRUE(viewport.animation);
    EXPECT_EQ(viewport.animation->kind, ZoomAnimationKind::ToTarget);
    EXPECT_TRUE(advance_animation(viewport, kStart + 40ms));
    const geometry::Point at = screen_to_doc(viewport, 500, 400);
    // On the line from where it started towards the page's centre.
    const double t = (at.x - from.x) / (297.5 - from.x);
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 1);
    EXPECT_NEAR(at.y, from.y + t * (421 - from.y), 1e-9);
}

TEST(ScreenToDoc, RoundTripsDownToTinyZoomsAndGivesTheInputAtZero) {
    for (const double zoom : {1e-150, 1e-6, 0.37, 1.0, 128.0}) {
        Viewport viewport;
        viewport.zoom = zoom;
        viewport.rotation = 0.3;
        const geometry::Point v = doc_to_screen(viewport, 12.5, -40.25);
        const geometry::Point back = screen_to_doc(viewport, v.x, v.y);
        EXPECT_NEAR(back.x, 12.5, 1e-9) << zoom;
        EXPECT_NEAR(back.y, -40.25, 1e-9) << zoom;
    }
    Viewport flat;
    flat.zoom = 0;
    EXPECT_EQ(screen_to_doc(flat, 7, 9), (geometry::Point{7, 9}));
}

TEST(Animation, TurnsTheShortWayThroughPi) {
    Viewport viewport;
    viewport.animation = ZoomAnimation{};
    viewport.animation->start = kStart;
    viewport.animation->from = {0, 0, 1, 3};
    viewport.animation->to = {0, 0, 1, -3};
    double furthest = 0;
    for (int ms = 0; ms < 160; ms += 10) {
        ASSERT_TRUE(advance_animation(viewport, kStart + std::chrono::milliseconds(ms)));
        EXPECT_GT(viewport.rotation, -std::numbers::pi);
        EXPECT_LE(viewport.rotation, std::numbers::pi);
        // Never near 0: the turn stays within about 0.28 rad of ±π.
        EXPECT_GT(std::fabs(viewport.rotation), 2.9);
        furthest = std::max(furthest, std::fabs(std::fabs(viewport.rotation) - 3));
    }
    EXPECT_GT(furthest, 0);
    EXPECT_FALSE(advance_animation(viewport, kStart + 160ms));
    EXPECT_EQ(viewport.rotation, -3);
}

TEST(Animation, NoTimeChangesAtOnce) {
    Viewport viewport;
    resize_view(viewport, 1000, 800, 1);
    zoom_step(viewport, 1, std::nullopt, 500, 400);
    EXPECT_FALSE(viewport.animation);
    EXPECT_EQ(viewport.zoom, 1.5);
    zoom_to_rect(viewport, {0, 0, 100, 100}, std::nullopt);
    EXPECT_FALSE(viewport.animation);
    EXPECT_EQ(viewport.zoom, 7.2);
    EXPECT_FALSE(advance_animation(viewport, kStart));
}

TEST(ResizeView, MovesThePanByHalfTheGrowth) {
    Viewport viewport;
    resize_view(viewport, 800, 600, 1);
    viewport.pan_x = 10;
    viewport.pan_y = 0;
    zoom_step(viewport, 1, kStart, 0, 0);
    const double to_pan = viewport.animation->to.pan_x;
    resize_view(viewport, 1000, 600, 2);
    EXPECT_EQ(viewport.pan_x, 110);
    EXPECT_EQ(viewport.pan_y, 0);
    EXPECT_EQ(viewport.animation->from.pan_x, 110);
    EXPECT_EQ(viewport.animation->to.pan_x, to_pan + 100);
    EXPECT_EQ(viewport.device_scale, 2);
    resize_view(viewport, 0, -5, std::nan(""));
    EXPECT_EQ(viewport.view_width, 1);
    EXPECT_EQ(viewport.view_height, 1);
    EXPECT_EQ(viewport.device_scale, 1);
}

TEST(PanAndZoom, PanIgnoresNonFiniteDeltasAndEndsAnimations) {
    Viewport viewport;
    zoom_step(viewport, 1, kStart, 0, 0);
    pan_by(viewport, 5, INFINITY);
    EXPECT_FALSE(viewport.animation);
    EXPECT_EQ(viewport.pan_x, 0);
    pan_by(viewport, 5, -3);
    EXPECT_EQ(viewport.pan_x, -5);
    EXPECT_EQ(viewport.pan_y, 3);
    zoom_by_factor(viewport, 2, 100, 100);
    EXPECT_EQ(viewport.zoom, 2);
    const geometry::Point q = screen_to_doc(viewport, 100, 100);
    EXPECT_NEAR(q.x, 105, 1e-9);
    EXPECT_NEAR(q.y, 97, 1e-9);
    zoom_by_factor(viewport, NAN, 0, 0);
    EXPECT_EQ(viewport.zoom, 2);
}

TEST(ViewportDeathTest, InvertedLimitsStopTheProgram) {
    Viewport viewport;
    viewport.zoom_min = 4;
    viewport.zoom_max = 2;
    EXPECT_DEATH(zoom_about(viewport, 3, 0, 0), "min > max, or either was NaN. min = 4, max = 2");
}

}  // namespace
}  // namespace canvas
