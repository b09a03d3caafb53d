#include "layout/model/path_ops.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/flatten.hpp"

namespace layout::model {
namespace {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;
using geometry::Path;
using geometry::Point;

Path square(double x, double y, double size) {
    return {MoveTo{{x, y}}, LineTo{{x + size, y}}, LineTo{{x + size, y + size}}, LineTo{{x, y + size}},
            ClosePath{}};
}

Path circle(Point c, double r) {
    const double k = 0.5522847498 * r;
    return {MoveTo{{c.x + r, c.y}},
            CurveTo{{c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r}},
            CurveTo{{c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y}},
            CurveTo{{c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r}},
            CurveTo{{c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y}},
            ClosePath{}};
}

std::vector<FilledPath> filled(std::vector<Path> paths) {
    std::vector<FilledPath> out;
    for (Path& p : paths) out.push_back(FilledPath{std::move(p), FillRule::NonZero});
    return out;
}

// The filled area, holes subtracted (they run the other way round).
double area(const Path& path) {
    double twice = 0.0;
    for (const geometry::Polyline& line : geometry::flatten(path, 1e-4)) {
        const auto& p = line.points;
        for (std::size_t i = 0; i < p.size(); ++i) twice += geometry::cross(p[i], p[(i + 1) % p.size()]);
    }
    return std::abs(twice) * 0.5;
}

int winding(const Path& path, Point at) {
    int w = 0;
    for (const geometry::Polyline& line : geometry::flatten(path, 1e-4)) {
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
    return w;
}

std::size_t subpath_count(const Path& path) {
    std::size_t n = 0;
    for (const auto& e : path) n += std::holds_alternative<MoveTo>(e);
    return n;
}

bool all_closed(const Path& path) {
    bool open = false;
    for (const auto& e : path) {
        if (std::holds_alternative<MoveTo>(e)) {
            if (open) return false;
            open = true;
        } else if (std::holds_alternative<ClosePath>(e)) {
            open = false;
        }
    }
    return !open && !path.empty() && std::holds_alternative<MoveTo>(path.front());
}

TEST(CombinePaths, UnitingOverlappingCirclesGivesArcsMeetingAtTheCrossings) {
    const Path result = combine_paths(PathOp::Unite, filled({circle({0, 0}, 10), circle({10, 0}, 10)}));
    EXPECT_EQ(subpath_count(result), 1u);
    EXPECT_TRUE(all_closed(result));
    const double crossing_y = std::sqrt(100.0 - 25.0);
    int corners = 0;
    for (const auto& e : result) {
        if (std::holds_alternative<LineTo>(e)) ADD_FAILURE() << "a straight piece in a union of circles";
        const auto* curve = std::get_if<CurveTo>(&e);
        if (curve == nullptr) continue;
        const Point p = curve->to;
        const double on_first = std::abs(geometry::distance(p, {0, 0}) - 10);
        const double on_second = std::abs(geometry::distance(p, {10, 0}) - 10);
        EXPECT_LT(std::min(on_first, on_second), 0.01);
        if (std::abs(p.x - 5) < 1e-6 && std::abs(std::abs(p.y) - crossing_y) < 0.01) ++corners;
    }
    EXPECT_EQ(corners, 2);
    const double lens = 2 * 100 * std::acos(0.5) - 5 * std::sqrt(400.0 - 100.0);
    EXPECT_NEAR(area(result), 2 * M_PI * 100 - lens, 0.5);
}

TEST(CombinePaths, SeparateCirclesStayTwoArcsOnly) {
    const Path result = combine_paths(PathOp::Unite, filled({circle({0, 0}, 10), circle({50, 0}, 10)}));
    EXPECT_EQ(subpath_count(result), 2u);
    for (const auto& e : result) EXPECT_FALSE(std::holds_alternative<LineTo>(e));
    EXPECT_NEAR(area(result), 2 * M_PI * 100, 0.5);
}

TEST(CombinePaths, OperationsOnSquares) {
    struct Case {
        const char* name;
        PathOp op;
        std::vector<Path> inputs;
        std::size_t subpaths;
        double area;
    };
    const std::vector<Case> cases = {
        {"intersect apart", PathOp::Intersect, {square(0, 0, 10), square(20, 20, 10)}, 0, 0},
        {"intersect overlap", PathOp::Intersect, {square(0, 0, 10), square(5, 5, 10)}, 1, 25},
        {"minus front", PathOp::MinusFront, {square(0, 0, 100), square(25, 25, 50)}, 2, 7500},
        {"minus back", PathOp::MinusBack, {square(0, 0, 100), square(25, 25, 50)}, 0, 0},
        {"minus back keeps front", PathOp::MinusBack, {square(0, 0, 10), square(5, 0, 10)}, 1, 50},
        {"unite three", PathOp::Unite, {square(0, 0, 10), square(10, 0, 10), square(40, 0, 10)}, 2, 300},
    };
    for (const Case& c : cases) {
        const Path result = combine_paths(c.op, filled(c.inputs));
        EXPECT_EQ(subpath_count(result), c.subpaths) << c.name;
        EXPECT_NEAR(area(result), c.area, 1e-6) << c.name;
        if (!result.empty()) {
            EXPECT_TRUE(all_closed(result)) << c.name;
        }
    }
}

TEST(CombinePaths, ExcludeLeavesTheOverlapUnfilled) {
    const Path result = combine_paths(PathOp::Exclude, filled({square(0, 0, 10), square(5, 5, 10)}));
    EXPECT_NEAR(area(result), 150, 1e-6);
    EXPECT_EQ(winding(result, {7.5, 7.5}), 0);
    EXPECT_NE(winding(result, {2, 2}), 0);
    EXPECT_NE(winding(result, {13, 13}), 0);
}

TEST(CombinePaths, HolesShowAsHoles) {
    const Path result = combine_paths(PathOp::MinusFront, filled({square(0, 0, 100), square(25, 25, 50)}));
    EXPECT_EQ(winding(result, {50, 50}), 0);
    EXPECT_NE(winding(result, {10, 10}), 0);
}

TEST(CombinePaths, CleaningOfInputs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starting with LineTo: a move to the origin first.
    const Path from_origin = {LineTo{{10, 0}}, LineTo{{10, 10}}, ClosePath{}};
    EXPECT_NEAR(area(combine_paths(PathOp::Unite, filled({from_origin}))), 50, 1e-6);
    // An open path takes part as if closed by a straight line.
    const Path open = {MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}};
    EXPECT_NEAR(area(combine_paths(PathOp::Unite, filled({open, square(20, 0, 5)}))), 75, 1e-6);
    // A bad point empties its input only.
    Path with_nan = square(0, 0, 10);
    with_nan[2] = LineTo{{nan, 3}};
    Path too_far = square(0, 0, 10);
    too_far[1] = LineTo{{2e9, 0}};
    EXPECT_NEAR(area(combine_paths(PathOp::Unite, filled({with_nan, square(20, 0, 5), too_far}))), 25, 1e-6);
    // A ClosePath with nothing open is dropped, and a degenerate input adds nothing.
    const Path stray = {ClosePath{}, MoveTo{{0, 0}}, LineTo{{5, 5}}, ClosePath{}, ClosePath{}};
    EXPECT_TRUE(combine_paths(PathOp::Unite, filled({stray})).empty());
    EXPECT_TRUE(combine_paths(PathOp::Unite, {}).empty());
}

TEST(CombinePaths, InputsPastTheLimitAreIgnored) {
    std::vector<Path> inputs(kMostCombinedPaths, square(0, 0, 10));
    inputs.push_back(square(100, 100, 10));
    EXPECT_NEAR(area(combine_paths(PathOp::Unite, filled(inputs))), 100, 1e-6);
}

TEST(CombinePaths, ToleranceFollowsTheExtent) {
    EXPECT_DOUBLE_EQ(combine_tolerance(1000), 0.05);
    EXPECT_DOUBLE_EQ(combine_tolerance(10), 0.001);
    EXPECT_DOUBLE_EQ(combine_tolerance(0.5), 0.0001);
    EXPECT_DOUBLE_EQ(combine_tolerance(0), 0.01);
    EXPECT_DOUBLE_EQ(combine_tolerance(std::numeric_limits<double>::infinity()), 0.01);
}

TEST(CombinePaths, PieceCountsAreBounded) {
    EXPECT_EQ(flatten_piece_count(geometry::LineSegment{{0, 0}, {1e6, 0}}, 0.01), 1u);
    EXPECT_EQ(flatten_piece_count(geometry::CubicBez{{0, 0}, {1e8, 1e8}, {-1e8, 1e8}, {0, 0}}, 0.0001), 512u);
    EXPECT_EQ(flatten_piece_count(geometry::QuadBez{{0, 0}, {5, 0}, {10, 0}}, 0.01), 1u);
    // M = 2 * |p0 - 2 p1 + p2| = 40; n = ceil(1 / sqrt(8 * 0.01 / 40)) = 23.
    EXPECT_EQ(flatten_piece_count(geometry::QuadBez{{0, 0}, {5, 10}, {10, 0}}, 0.01), 23u);
}

TEST(CombinePaths, CircleMinusSquareKeepsItsArcs) {
    const Path result = combine_paths(PathOp::MinusFront, filled({circle({0, 0}, 10), square(0, -20, 40)}));
    std::size_t curves = 0;
    std::size_t lines = 0;
    for (const auto& e : result) {
        curves += std::holds_alternative<CurveTo>(e);
        lines += std::holds_alternative<LineTo>(e);
    }
    EXPECT_GE(curves, 2u);
    EXPECT_GE(lines, 1u);
    EXPECT_NEAR(area(result), M_PI * 50, 0.2);
}

}  // namespace
}  // namespace layout::model
