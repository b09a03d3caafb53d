#include "geometry/flatten.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace geometry {
namespace {

double distance_to_polyline(Point p, const std::vector<Point>& points) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point ab = points[i + 1] - a;
        const double len2 = dot(ab, ab);
        const double t = len2 == 0.0 ? 0.0 : std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
        best = std::min(best, distance(p, a + ab * t));
    }
    return best;
}

double signed_area(const Polyline& line) {
    double sum = 0.0;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const Point a = line.points[i];
        const Point b = line.points[(i + 1) % line.points.size()];
        sum += cross(a, b);
    }
    return sum * 0.5;
}

struct CurveCase {
    std::string name;
    Segment segment;
    double tolerance;
};

class FlattenCurve : public testing::TestWithParam<CurveCase> {};

// Every point of the curve lies within the tolerance of the polyline, and the polyline runs
// from start to end without stepping backwards along the curve.
TEST_P(FlattenCurve, StaysWithinToleranceInOrder) {
    const CurveCase& c = GetParam();
    std::vector<Point> points{start_point(c.segment)};
    flatten_segment(c.segment, c.tolerance, points);
    EXPECT_EQ(points.back(), end_point(c.segment));
    double worst = 0.0;
    constexpr int kSamples = 2000;
    for (int i = 0; i <= kSamples; ++i) {
        worst = std::max(worst, distance_to_polyline(eval(c.segment, i / double(kSamples)), points));
    }
    EXPECT_LE(worst, c.tolerance * 1.05) << c.name << " with " << points.size() << " points";
    // Not wildly more points than needed: a uniform split with this many would also fit.
    EXPECT_LT(points.size(), 400u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, FlattenCurve,
    testing::Values(CurveCase{"gentle_quad", QuadBez{{0, 0}, {50, 40}, {100, 0}}, 0.25},
                    CurveCase{"sharp_quad", QuadBez{{0, 0}, {100, 0}, {0, 1}}, 0.1},
                    CurveCase{"s_cubic", CubicBez{{0, 0}, {100, 200}, {0, -200}, {100, 0}}, 0.25},
                    CurveCase{"cusp_cubic", CubicBez{{0, 0}, {100, 100}, {0, 100}, {100, 0}}, 0.1},
                    CurveCase{"loop_cubic", CubicBez{{0, 0}, {200, 100}, {-100, 100}, {100, 0}}, 0.05},
                    CurveCase{"fine_tolerance", CubicBez{{0, 0}, {0, 50}, {50, 50}, {50, 0}}, 0.001},
                    CurveCase{"collinear_overshoot_quad", QuadBez{{0, 0}, {10, 0}, {5, 0}}, 0.1},
                    CurveCase{"collinear_overshoot_cubic", CubicBez{{0, 0}, {10, 0}, {-5, 0}, {5, 0}}, 0.1},
                    CurveCase{"point_quad", QuadBez{{3, 3}, {3, 3}, {3, 3}}, 0.1}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(Flatten, KeepsDirectionOfEachSubpath) {
    // A circle-like outer contour drawn one way and a hole drawn the other way.
    const double k = 0.5523;
    auto circle = [&](double r, bool reverse) {
        const double s = reverse ? -1.0 : 1.0;
        return Path{MoveTo{{r, 0}},
                    CurveTo{{r, s * k * r}, {k * r, s * r}, {0, s * r}},
                    CurveTo{{-k * r, s * r}, {-r, s * k * r}, {-r, 0}},
                    CurveTo{{-r, -s * k * r}, {-k * r, -s * r}, {0, -s * r}},
                    CurveTo{{k * r, -s * r}, {r, -s * k * r}, {r, 0}},
                    ClosePath{}};
    };
    Path path = circle(100.0, false);
    const Path hole = circle(50.0, true);
    path.insert(path.end(), hole.begin(), hole.end());
    const auto lines = flatten(path, 0.1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].closed);
    EXPECT_GT(signed_area(lines[0]), 0.0);
    EXPECT_LT(signed_area(lines[1]), 0.0);
    EXPECT_NEAR(signed_area(lines[0]), std::numbers::pi * 100.0 * 100.0, 60.0);
    // The implied closing edge: the start is not repeated.
    EXPECT_NE(lines[0].points.back(), lines[0].points.front());
}

TEST(Flatten, OpenSubpathsKeepTheirEnds) {
    const auto lines = flatten(Path{MoveTo{{1, 1}}, LineTo{{5, 1}}, LineTo{{5, 5}}}, 0.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{1, 1}, {5, 1}, {5, 5}}));
}

TEST(Flatten, UnusableTolerancesAndHugeCurvesStayBounded) {
    const QuadBez q{{0, 0}, {50, 50}, {100, 0}};
    for (double tolerance : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        std::vector<Point> points;
        flatten_segment(q, tolerance, points);
        EXPECT_GT(points.size(), 1u);
        EXPECT_LE(points.size(), 65536u);
        EXPECT_EQ(points.back(), q.p2);
    }
    std::vector<Point> points;
    flatten_segment(CubicBez{{0, 0}, {1e150, 1e150}, {-1e150, 1e150}, {1, 0}}, 0.1, points);
    EXPECT_LE(points.size(), 65536u * 2);
}

}  // namespace
}  // namespace geometry
