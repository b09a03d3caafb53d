#include "path_boolean/stroke_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/flatten.hpp"

namespace path_boolean {
namespace {

using geometry::ClosePath;
using geometry::LineTo;
using geometry::MoveTo;
using geometry::Path;
using geometry::Point;

double area(const Path& path) {
    double twice = 0.0;
    for (const geometry::Polyline& line : geometry::flatten(path, 1e-3)) {
        const auto& p = line.points;
        for (std::size_t i = 0; i < p.size(); ++i) twice += geometry::cross(p[i], p[(i + 1) % p.size()]);
    }
    return std::abs(twice) * 0.5;
}

bool inside(const Path& path, Point at) {
    int w = 0;
    for (const geometry::Polyline& line : geometry::flatten(path, 1e-3)) {
        const auto& p = line.points;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Point a = p[i];
            const Point b = p[(i + 1) % p.size()];
            if ((a.y <= at.y) != (b.y <= at.y)) {
                const double x = a.x + (at.y - a.y) / (b.y - a.y) * (b.x - a.x);
                if (x > at.x) w += b.y > a.y ? 1 : -1;
            }
        }
    }
    return w != 0;
}

std::size_t subpath_count(const Path& path) {
    std::size_t n = 0;
    for (const auto& e : path) n += std::holds_alternative<MoveTo>(e);
    return n;
}

const Path kLine = {MoveTo{{0, 0}}, LineTo{{100, 0}}};
const Path kCorner = {MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 100}}};

StrokeStyle style(double width, LineJoin join = LineJoin::Miter, LineCap cap = LineCap::Butt) {
    StrokeStyle s;
    s.width = width;
    s.join = join;
    s.cap = cap;
    s.tolerance = 0.01;
    return s;
}

TEST(StrokeOutline, Caps) {
    struct Case {
        LineCap cap;
        double area;
    };
    for (const Case& c : {Case{LineCap::Butt, 1000}, Case{LineCap::Square, 1100},
                          Case{LineCap::Round, 1000 + std::numbers::pi * 25}}) {
        const Path outline = stroke_outline(kLine, style(10, LineJoin::Miter, c.cap));
        // Round parts lie within the tolerance inside the true circle: at most tolerance times their
        // perimeter.
        EXPECT_NEAR(area(outline), c.area, 0.32) << static_cast<int>(c.cap);
        EXPECT_EQ(subpath_count(outline), 1u);
    }
}

TEST(StrokeOutline, JoinsAtARightAngle) {
    const Point miter_tip{104.5, -4.5};
    const Point near_corner{103, -3};
    const Path miter = stroke_outline(kCorner, style(10, LineJoin::Miter));
    const Path bevel = stroke_outline(kCorner, style(10, LineJoin::Bevel));
    const Path round = stroke_outline(kCorner, style(10, LineJoin::Round));
    EXPECT_TRUE(inside(miter, miter_tip));
    EXPECT_FALSE(inside(bevel, miter_tip));
    EXPECT_FALSE(inside(bevel, near_corner));
    EXPECT_FALSE(inside(round, miter_tip));
    EXPECT_TRUE(inside(round, near_corner));
    EXPECT_NEAR(area(miter), 2000, 0.1);
    EXPECT_NEAR(area(bevel), 2000 - 12.5, 0.1);
    EXPECT_NEAR(area(round), 2000 - 25 + std::numbers::pi * 25 / 4, 0.2);
    // The inner side of the turn is filled, never notched.
    EXPECT_TRUE(inside(bevel, {97, 3}));
}

TEST(StrokeOutline, RoundJoinsAlongACurveGiveARing) {
    const double k = 0.5522847498 * 50;
    const Path circle = {MoveTo{{50, 0}},
                         geometry::CurveTo{{50, k}, {k, 50}, {0, 50}},
                         geometry::CurveTo{{-k, 50}, {-50, k}, {-50, 0}},
                         geometry::CurveTo{{-50, -k}, {-k, -50}, {0, -50}},
                         geometry::CurveTo{{k, -50}, {50, -k}, {50, 0}},
                         ClosePath{}};
    const Path ring = stroke_outline(circle, style(10, LineJoin::Round));
    EXPECT_EQ(subpath_count(ring), 2u);
    EXPECT_NEAR(area(ring), std::numbers::pi * (55 * 55 - 45 * 45), 5.0);
    EXPECT_FALSE(inside(ring, {0, 0}));
    EXPECT_TRUE(inside(ring, {0, 50}));
}

TEST(StrokeOutline, MiterLimitFallsBackToABevel) {
    const Path sharp = {MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{0, 10}}};
    StrokeStyle limited = style(10, LineJoin::Miter);
    limited.miter_limit = 10;  // the miter here is about 20 widths long
    StrokeStyle generous = limited;
    generous.miter_limit = 50;
    EXPECT_FALSE(inside(stroke_outline(sharp, limited), {110, 0}));
    EXPECT_TRUE(inside(stroke_outline(sharp, generous), {110, 0}));
}

TEST(StrokeOutline, ClosedPathsHaveNoCaps) {
    const Path square = {MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 100}}, LineTo{{0, 100}}, ClosePath{}};
    const Path outline = stroke_outline(square, style(10, LineJoin::Miter, LineCap::Round));
    EXPECT_NEAR(area(outline), 110 * 110 - 90 * 90, 0.1);
    EXPECT_EQ(subpath_count(outline), 2u);
    EXPECT_FALSE(inside(outline, {50, 50}));
}

TEST(StrokeOutline, Dashes) {
    StrokeStyle dashed = style(2);
    dashed.dashes = {10, 10};
    Path outline = stroke_outline(kLine, dashed);
    EXPECT_EQ(subpath_count(outline), 5u);
    EXPECT_NEAR(area(outline), 100, 1e-6);

    dashed.dash_offset = 5;
    outline = stroke_outline(kLine, dashed);
    EXPECT_EQ(subpath_count(outline), 6u);
    EXPECT_NEAR(area(outline), 100, 1e-6);

    // An odd pattern is taken twice: 10 on, 5 off, 10 on, then 10 off, 5 on, 10 off.
    dashed.dashes = {10, 5, 10};
    dashed.dash_offset = 0;
    outline = stroke_outline({MoveTo{{0, 0}}, LineTo{{25, 0}}}, dashed);
    EXPECT_EQ(subpath_count(outline), 2u);
    EXPECT_NEAR(area(outline), 40, 1e-6);
}

TEST(StrokeOutline, ADashRunningThroughTheStartOfAClosedPathIsOne) {
    const Path square = {MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 100}}, LineTo{{0, 100}}, ClosePath{}};
    StrokeStyle dashed = style(2);
    dashed.dashes = {30, 20};
    dashed.dash_offset = 10;
    EXPECT_EQ(subpath_count(stroke_outline(square, dashed)), 8u);
}

TEST(StrokeOutline, ZeroLengthDashesAndSubpathsBecomeDots) {
    StrokeStyle dotted = style(4, LineJoin::Round, LineCap::Round);
    dotted.dashes = {0, 10};
    const Path outline = stroke_outline({MoveTo{{0, 0}}, LineTo{{35, 0}}}, dotted);
    EXPECT_EQ(subpath_count(outline), 4u);
    EXPECT_NEAR(area(outline), 4 * std::numbers::pi * 4, 4 * 2 * std::numbers::pi * 2 * 0.01);
    EXPECT_TRUE(stroke_outline({MoveTo{{5, 5}}, LineTo{{5, 5}}}, style(4)).empty());
    EXPECT_NEAR(
        area(stroke_outline({MoveTo{{5, 5}}, LineTo{{5, 5}}}, style(4, LineJoin::Miter, LineCap::Square))),
        16, 1e-6);
}

TEST(StrokeOutline, RefusesBadWidthsAndBoundsFinePatterns) {
    EXPECT_TRUE(stroke_outline(kLine, style(0)).empty());
    EXPECT_TRUE(stroke_outline(kLine, style(std::numeric_limits<double>::quiet_NaN())).empty());
    EXPECT_TRUE(stroke_outline({}, style(1)).empty());
    EXPECT_TRUE(
        stroke_outline({MoveTo{{0, 0}}, LineTo{{std::numeric_limits<double>::infinity(), 0}}}, style(1))
            .empty());
    StrokeStyle fine = style(2);
    fine.dashes = {1e-6, 1e-6};
    EXPECT_NEAR(area(stroke_outline(kLine, fine)), 200, 1e-6);
    StrokeStyle bad = style(2);
    bad.dashes = {5, -1};
    EXPECT_NEAR(area(stroke_outline(kLine, bad)), 200, 1e-6);
}

}  // namespace
}  // namespace path_boolean
