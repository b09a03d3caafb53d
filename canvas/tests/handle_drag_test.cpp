#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/handle_drag.hpp"

namespace canvas {
namespace {

TEST(ResizeRectByHandle, EdgesCornersAndProportions) {
    const geometry::Rect r{10, 10, 50, 30};  // 40 by 20
    struct Case {
        std::uint8_t handle;
        bool keep;
        double x, y;
        geometry::Rect expected;
    };
    const Case cases[] = {
        {1, true, 99, 0, {10, 0, 50, 30}},  // edges move one edge and never keep proportions
        {3, false, 60, 99, {10, 10, 60, 30}}, {5, false, 0, 40, {10, 10, 50, 40}},
        {7, false, 70, 0, {50, 10, 70, 30}},  // past the opposite edge: normalised
        {0, false, 0, 5, {0, 5, 50, 30}},     {2, false, 60, 0, {10, 0, 60, 30}},
        {4, false, 70, 70, {10, 10, 70, 70}}, {6, false, 0, 40, {0, 10, 50, 40}},
        {9, false, 0, 5, {0, 5, 50, 30}},      // unknown handles act as the top left corner
        {4, true, 90, 20, {10, 10, 90, 50}},   // the wider pull wins: 80 wide, 40 high
        {4, true, 20, 70, {10, 10, 130, 70}},  // 60 down is 120 across
        {0, true, 60, 40, {50, 30, 70, 40}},   // through the fixed corner: 20 by 10 on the other side
    };
    for (const Case& c : cases)
        EXPECT_EQ(resize_rect_by_handle(r, c.handle, c.keep, c.x, c.y), c.expected)
            << int(c.handle) << c.keep;
    // A flat rectangle cannot keep a ratio.
    EXPECT_EQ(resize_rect_by_handle({0, 0, 10, 0}, 4, true, 20, 5), (geometry::Rect{0, 0, 20, 5}));
}

TEST(HandleDragTransform, TurnSlantAndScaleClamps) {
    const geometry::Point pivot{100, 100};
    struct Case {
        TransformMode mode;
        bool shift;
        geometry::Point start, pointer;
        geometry::Affine expected;
    };
    const double c20 = std::cos(20 * std::numbers::pi / 180);
    const double s20 = std::sin(20 * std::numbers::pi / 180);
    const double c15 = std::cos(std::numbers::pi / 12);
    const double s15 = std::sin(std::numbers::pi / 12);
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {TransformMode::Turn,
         false,
         {200, 100},
         {100 + 100 * c20, 100 + 100 * s20},
         {c20, s20, -s20, c20, 0, 0}},
        {TransformMode::Turn,
         true,
         {200, 100},
         {100 + 100 * c20, 100 + 100 * s20},
         {c15, s15, -s15, c15, 0, 0}},
        {TransformMode::Turn,
         true,
         {200, 100},
         {100 + h, 100 + h},
         {h, h, -h, h, 0, 0}},  // 45 degrees exactly
        {TransformMode::Slant, false, {100, 150}, {125, 150}, {1, 0, 0.5, 1, 0, 0}},
        {TransformMode::Slant, false, {100, 50}, {125, 50}, {1, 0, -0.5, 1, 0, 0}},  // above the pivot
        {TransformMode::Slant, false, {100, 101}, {110, 101}, {1, 0, 1, 1, 0, 0}},   // |s.y| at least 10
        {TransformMode::Slant, false, {100, 150}, {1000, 150}, {1, 0, 5.67, 1, 0, 0}},
        {TransformMode::Scale, false, {150, 120}, {200, 90}, {2, 0, 0, -0.5, 0, 0}},  // flipped in y,
        {TransformMode::Scale, false, {150, 120}, {10000, 100.1}, {50, 0, 0, 0.01, 0, 0}},
        {TransformMode::Scale, false, {150, 120}, {99.9, 140}, {-0.01, 0, 0, 2, 0, 0}},
        {TransformMode::Scale, false, {101, 120}, {300, 160}, {3, 0, 0, 3, 0, 0}},  // flat in x: sy both ways
        {TransformMode::Scale, false, {150, 101}, {200, 300}, {2, 0, 0, 2, 0, 0}},  // flat in y: sx both ways
        {TransformMode::Scale, true, {130, 140}, {160, 180}, {2, 0, 0, 2, 0, 0}},   // |c| / |s|
        {TransformMode::Scale, true, {130, 140}, {70, 60}, {1, 0, 0, 1, 0, 0}},     // never negative
    };
    for (const Case& c : cases) {
        const geometry::Affine t = handle_drag_transform(c.mode, c.shift, pivot, c.start, c.pointer);
        const double got[] = {t.a, t.b, t.c, t.d, t.e, t.f};
        const double want[] = {c.expected.a, c.expected.b, c.expected.c,
                               c.expected.d, c.expected.e, c.expected.f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9)
                << int(c.mode) << c.shift << " " << c.pointer.x << " field " << i;
    }
}

}  // namespace
}  // namespace canvas
