#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "text_engine/path_measure.hpp"
#include "text_engine/text_on_path.hpp"

namespace text_engine {
namespace {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;
using geometry::Path;
using geometry::Point;

void expect_point(const std::optional<PathPoint>& at, Point p, Point t, double tolerance = 1e-9) {
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->point.x, p.x, tolerance);
    EXPECT_NEAR(at->point.y, p.y, tolerance);
    EXPECT_NEAR(at->tangent.x, t.x, std::max(tolerance, 1e-6));
    EXPECT_NEAR(at->tangent.y, t.y, std::max(tolerance, 1e-6));
}

Path circle(double cx, double cy, double r) {
    const double k = 0.5522847498307936 * r;
    return {MoveTo{{cx + r, cy}},
            CurveTo{{cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}},
            CurveTo{{cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy}},
            CurveTo{{cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r}},
            CurveTo{{cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}},
            ClosePath{}};
}

TEST(PathMeasure, SegmentsLengthsAndDroppedPieces) {
    auto bent = measure_path({MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 50}}});
    ASSERT_EQ(bent.segments.size(), 2u);
    EXPECT_DOUBLE_EQ(bent.segments[1].start, 100.0);
    EXPECT_DOUBLE_EQ(bent.segments[1].length, 50.0);
    EXPECT_DOUBLE_EQ(bent.total_length, 150.0);
    EXPECT_EQ(measure_path({MoveTo{{0, 0}}, LineTo{{0, 0}}, LineTo{{10, 0}}}).segments.size(), 1u);
    Path square{MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}, LineTo{{0, 10}}, ClosePath{}};
    EXPECT_EQ(measure_path(square).segments.size(), 4u);
    EXPECT_DOUBLE_EQ(measure_path(square).total_length, 40.0);
    square.insert(square.end() - 1, LineTo{{0, 0}});
    EXPECT_DOUBLE_EQ(measure_path(square).total_length, 40.0);
    EXPECT_DOUBLE_EQ(measure_path({LineTo{{5, 5}}, LineTo{{5, 10}}}).total_length, 5.0);
    EXPECT_EQ(measure_path({ClosePath{}, LineTo{{3, 4}}}).total_length, 5.0);  // no start: the origin

    auto quad = measure_path({MoveTo{{0, 0}}, geometry::QuadTo{{50, 100}, {100, 0}}});
    EXPECT_NEAR(quad.total_length, 147.894286, 1e-5);
    auto round = measure_path(circle(0, 0, 50));
    EXPECT_NEAR(round.total_length, 2 * std::numbers::pi * 50, 0.1);
}

TEST(PathMeasure, PointsAlongAndBeyondTheEnds) {
    auto bent = measure_path({MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 50}}});
    expect_point(point_at_length(bent, 100), {100, 0}, {1, 0});
    expect_point(point_at_length(bent, 125), {100, 25}, {0, 1});
    expect_point(point_at_length(bent, -10), {-10, 0}, {1, 0});
    expect_point(point_at_length(bent, 160), {100, 60}, {0, 1});
    EXPECT_FALSE(point_at_length(bent, NAN));
    auto gap = measure_path({MoveTo{{0, 0}}, LineTo{{10, 0}}, MoveTo{{100, 100}}, LineTo{{100, 110}}});
    EXPECT_DOUBLE_EQ(gap.total_length, 20.0);
    expect_point(point_at_length(gap, 15), {100, 105}, {0, 1});
    auto empty = measure_path({MoveTo{{5, 5}}});
    EXPECT_EQ(empty.total_length, 0.0);
    EXPECT_FALSE(point_at_length(empty, 0));
    EXPECT_FALSE(nearest_path_length(empty.segments, {0, 0}));

    // On a circle, a quarter of the way round is the bottom, heading left (y grows downwards).
    auto round = measure_path(circle(0, 0, 50));
    expect_point(point_at_length(round, round.total_length / 4), {0, 50}, {-1, 0}, 0.01);
}

TEST(PathMeasure, NearestPositions) {
    auto bent = measure_path({MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 50}}});
    auto near = nearest_path_length(bent.segments, {50, 10});
    ASSERT_TRUE(near);
    EXPECT_NEAR(near->length, 50, 1e-9);
    EXPECT_NEAR(near->distance, 10, 1e-9);
    near = nearest_path_length(bent.segments, {120, 25});
    EXPECT_NEAR(near->length, 125, 1e-9);
    EXPECT_NEAR(near->distance, 20, 1e-9);
    // Equally near both segments: the earlier one.
    near = nearest_path_length(bent.segments, {110, -10});
    EXPECT_NEAR(near->length, 100, 1e-9);

    auto round = measure_path(circle(0, 0, 50));
    near = nearest_path_length(round.segments, {0, 80});
    ASSERT_TRUE(near);
    EXPECT_NEAR(near->length, round.total_length / 4, 0.05);
    EXPECT_NEAR(near->distance, 30, 0.01);
}

TEST(TextOnPath, NearestPointMeasuresFromTheBaseline) {
    auto line = measure_path({MoveTo{{0, 0}}, LineTo{{100, 0}}});
    auto on = nearest_point_on_path(line, 0.0, {40, 0});
    ASSERT_TRUE(on);
    EXPECT_NEAR(on->length, 40, 1e-9);
    EXPECT_NEAR(on->distance, 0, 1e-9);
    // Tangent (1, 0): the baseline 5 away lies at y = -5.
    on = nearest_point_on_path(line, 5.0, {40, -5});
    EXPECT_NEAR(on->distance, 0, 1e-9);
    on = nearest_point_on_path(line, 5.0, {40, 5});
    EXPECT_NEAR(on->distance, 10, 1e-9);
    EXPECT_FALSE(nearest_point_on_path(MeasuredPath{}, 0.0, {0, 0}));
}

}  // namespace
}  // namespace text_engine
