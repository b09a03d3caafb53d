#include "geometry/affine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace geometry {
namespace {

void expect_near(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(Affine, AppliesCoefficientsInTheirOrder) {
    const Affine m{2.0, 3.0, 5.0, 7.0, 11.0, 13.0};
    // x' = a·x + c·y + e, y' = b·x + d·y + f
    EXPECT_EQ(m(Point{1.0, 10.0}), (Point{2.0 + 50.0 + 11.0, 3.0 + 70.0 + 13.0}));
    EXPECT_EQ(m.apply_vector(Point{1.0, 10.0}), (Point{52.0, 73.0}));
}

TEST(Affine, ComposesRightToLeft) {
    const Affine scale = Affine::scale(2.0, 3.0);
    const Affine move = Affine::translate(10.0, 20.0);
    EXPECT_EQ((move * scale)(Point{1.0, 1.0}), (Point{12.0, 23.0}));
    EXPECT_EQ((scale * move)(Point{1.0, 1.0}), (Point{22.0, 63.0}));
}

TEST(Affine, InverseUndoesTheMap) {
    const Affine m = Affine::translate(5.0, -7.0) * Affine::rotate(0.3) * Affine::scale(2.0, 0.5);
    const auto inv = m.inverse();
    ASSERT_TRUE(inv.has_value());
    expect_near((*inv * m)(Point{3.0, 4.0}), Point{3.0, 4.0});
    expect_near((m * *inv)(Point{-8.0, 1.5}), Point{-8.0, 1.5});
}

TEST(Affine, SingularOrOverflowingMapsHaveNoInverse) {
    EXPECT_FALSE((Affine{1.0, 2.0, 2.0, 4.0, 0.0, 0.0}.inverse()));
    EXPECT_FALSE((Affine{0.0, 0.0, 0.0, 0.0, 1.0, 1.0}.inverse()));
    EXPECT_FALSE((Affine{1e-200, 0.0, 0.0, 1e-200, 1.0, 1.0}.inverse()));
}

TEST(Affine, RotationTurnsClockwiseOnScreen) {
    expect_near(Affine::rotate(std::numbers::pi / 2)(Point{1.0, 0.0}), Point{0.0, 1.0});
}

TEST(Affine, MapsRectToBoundsOfItsCorners) {
    const Rect r{0.0, 0.0, 10.0, 20.0};
    const Rect turned = Affine::rotate(std::numbers::pi / 2).apply(r);
    EXPECT_NEAR(turned.x0, -20.0, 1e-9);
    EXPECT_NEAR(turned.y0, 0.0, 1e-9);
    EXPECT_NEAR(turned.x1, 0.0, 1e-9);
    EXPECT_NEAR(turned.y1, 10.0, 1e-9);
    EXPECT_EQ(Affine::scale(-1.0, 1.0).apply(r), (Rect{-10.0, 0.0, 0.0, 20.0}));
}

TEST(Rect, FromCornersOrdersThem) {
    EXPECT_EQ(Rect::from_corners({10.0, 2.0}, {3.0, 8.0}), (Rect{3.0, 2.0, 10.0, 8.0}));
    const Rect r = Rect::from_corners({0.0, 0.0}, {4.0, 2.0});
    EXPECT_EQ(r.width(), 4.0);
    EXPECT_EQ(r.height(), 2.0);
    EXPECT_EQ(r.center(), (Point{2.0, 1.0}));
    EXPECT_FALSE((Rect{0.0, 0.0, 0.0, 5.0}.has_area()));
}

}  // namespace
}  // namespace geometry
