#include "geometry/path.hpp"

#include <gtest/gtest.h>

namespace geometry {
namespace {

TEST(Bezier, CubicBoundsIncludeExtremaNotControls) {
    const CubicBez arch{{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}};
    const Rect b = arch.bounds();
    EXPECT_DOUBLE_EQ(b.y1, 7.5);
    EXPECT_DOUBLE_EQ(b.x0, 0.0);
    EXPECT_DOUBLE_EQ(b.x1, 10.0);
    const QuadBez bump{{0.0, 0.0}, {5.0, -10.0}, {10.0, 0.0}};
    EXPECT_DOUBLE_EQ(bump.bounds().y0, -5.0);
}

TEST(Bezier, SubsegmentTracesTheSameCurve) {
    const CubicBez c{{0.0, 0.0}, {3.0, 9.0}, {7.0, -4.0}, {10.0, 2.0}};
    const CubicBez part = c.subsegment(0.25, 0.75);
    for (double u : {0.0, 0.3, 0.5, 1.0}) {
        const Point expected = c.eval(0.25 + 0.5 * u);
        const Point got = part.eval(u);
        EXPECT_NEAR(got.x, expected.x, 1e-9);
        EXPECT_NEAR(got.y, expected.y, 1e-9);
    }
    const QuadBez q{{0.0, 0.0}, {4.0, 8.0}, {10.0, 0.0}};
    const CubicBez raised = to_cubic(q);
    for (double t : {0.1, 0.5, 0.9}) {
        EXPECT_NEAR(raised.eval(t).x, q.eval(t).x, 1e-9);
        EXPECT_NEAR(raised.eval(t).y, q.eval(t).y, 1e-9);
        EXPECT_NEAR(q.subsegment(0.2, 0.6).eval(0.5).y, q.eval(0.4).y, 1e-9);
    }
}

TEST(Path, SubpathsFollowTheCurrentPoint) {
    const Path path{
        LineTo{{5.0, 0.0}},  // no MoveTo: starts at the origin
        MoveTo{{10.0, 10.0}}, LineTo{{20.0, 10.0}}, QuadTo{{25.0, 15.0}, {20.0, 20.0}}, ClosePath{},
        LineTo{{30.0, 30.0}},  // after a close: starts again at the closed subpath's
                               // start
        MoveTo{{99.0, 99.0}},  // nothing follows: no subpath
    };
    const auto subs = subpaths(path);
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].start, (Point{0.0, 0.0}));
    EXPECT_FALSE(subs[0].closed);
    EXPECT_EQ(subs[1].segments.size(), 3u);  // the close adds a line back to the start
    EXPECT_TRUE(subs[1].closed);
    EXPECT_EQ(std::get<LineSegment>(subs[1].segments[2]), (LineSegment{{20.0, 20.0}, {10.0, 10.0}}));
    EXPECT_EQ(subs[2].start, (Point{10.0, 10.0}));
}

TEST(Path, CloseAtTheStartAddsNoSegment) {
    const Path path{MoveTo{{0.0, 0.0}}, LineTo{{10.0, 0.0}}, LineTo{{0.0, 0.0}}, ClosePath{}, ClosePath{}};
    const auto subs = subpaths(path);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].segments.size(), 2u);
}

TEST(Path, BoundsFollowTheOutlineWhileControlBoundsHoldEveryPoint) {
    const Path path{MoveTo{{0.0, 0.0}}, CurveTo{{0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}, ClosePath{}};
    EXPECT_EQ(path_bounds(path), (Rect{0.0, 0.0, 10.0, 7.5}));
    EXPECT_EQ(control_bounds(path), (Rect{0.0, 0.0, 10.0, 10.0}));
    EXPECT_FALSE(path_bounds(Path{}).has_value());
    EXPECT_FALSE(path_bounds(Path{ClosePath{}}).has_value());
}

TEST(Path, TransformMapsEveryPoint) {
    const Path path{MoveTo{{1.0, 1.0}}, QuadTo{{2.0, 2.0}, {3.0, 1.0}},
                    CurveTo{{4.0, 0.0}, {5.0, 0.0}, {6.0, 1.0}}, ClosePath{}};
    const Path moved = transformed(path, Affine::translate(10.0, 0.0));
    const Path expected{MoveTo{{11.0, 1.0}}, QuadTo{{12.0, 2.0}, {13.0, 1.0}},
                        CurveTo{{14.0, 0.0}, {15.0, 0.0}, {16.0, 1.0}}, ClosePath{}};
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(end_point(path[2]), (Point{6.0, 1.0}));
    EXPECT_FALSE(end_point(path[3]).has_value());
}

}  // namespace
}  // namespace geometry
