#include "layout/model/frame_shape.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/path.hpp"
#include "layout/model/group_search.hpp"

#include "builders.hpp"

namespace layout::model {
namespace {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;

std::size_t count_curves(const geometry::Path& path) {
    return static_cast<std::size_t>(std::count_if(
        path.begin(), path.end(), [](const PathElement& e) { return std::holds_alternative<CurveTo>(e); }));
}

TEST(FrameShape, SharpRectanglesKeepTheBoundsCorners) {
    const Rect inverted{10, 20, 0, 0};
    for (double radius : {0.0, -5.0, std::nan("")}) {
        const geometry::Path path = frame_shape_path(std::nullopt, inverted, radius);
        EXPECT_EQ(path, (geometry::Path{MoveTo{{10, 20}}, LineTo{{0, 20}}, LineTo{{0, 0}}, LineTo{{10, 0}},
                                        ClosePath{}}));
    }
}

TEST(FrameShape, RoundedRectangleRadiusAndArcs) {
    const Rect box{0, 0, 100, 40};
    const geometry::Path limited = frame_shape_path(Shape{Rectangle{}}, box, 30);
    EXPECT_EQ(std::get<MoveTo>(limited[0]).to, (Point{0, 20}));
    const geometry::Path small = frame_shape_path(Shape{Rectangle{}}, box, 10);
    EXPECT_EQ(small.size(), 9u);
    EXPECT_NEAR(std::get<CurveTo>(small[1]).to.x, 10.0, 1e-12);
    EXPECT_NEAR(std::get<CurveTo>(small[1]).to.y, 0.0, 1e-12);
    const geometry::Path large = frame_shape_path(Shape{Rectangle{}}, {0, 0, 1000, 1000}, 400);
    EXPECT_EQ(count_curves(large), 8u);
}

TEST(FrameShape, EllipsesStartOnTheMajorAxisAndCloseOnTheirStart) {
    struct Case {
        double radius;
        std::size_t arcs;
    };
    for (const Case& c : {Case{100, 4}, Case{1000, 5}, Case{10000, 7}}) {
        const geometry::Path circle =
            frame_shape_path(Shape{Ellipse{}}, {-c.radius, -c.radius, c.radius, c.radius}, 0);
        EXPECT_EQ(count_curves(circle), c.arcs) << c.radius;
        EXPECT_EQ(std::get<CurveTo>(circle.back()).to, std::get<MoveTo>(circle.front()).to);
        EXPECT_FALSE(std::holds_alternative<ClosePath>(circle.back()));
    }
    const geometry::Path wide = frame_shape_path(Shape{Ellipse{}}, {0, 0, 200, 100}, 0);
    EXPECT_EQ(std::get<MoveTo>(wide[0]).to, (Point{200, 50}));
    EXPECT_GT(std::get<CurveTo>(wide[1]).to.y, 50.0);  // clockwise on the page: downwards first
    const geometry::Path tall = frame_shape_path(Shape{Ellipse{}}, {0, 0, 100, 200}, 0);
    EXPECT_EQ(std::get<MoveTo>(tall[0]).to, (Point{50, 200}));
    EXPECT_LT(std::get<CurveTo>(tall[1]).to.x, 50.0);
}

TEST(FrameShape, PolygonSidesAndStars) {
    struct Case {
        std::uint16_t sides;
        double inset;
        std::size_t points;
    };
    const Case cases[] = {{0, 0, 3}, {2, 0, 3}, {500, 0, 100}, {5, 0.5, 10}, {5, std::nan(""), 5}};
    for (const Case& c : cases) {
        const geometry::Path path = frame_shape_path(Shape{Polygon{c.sides, c.inset}}, {0, 0, 100, 100}, 0);
        EXPECT_EQ(path.size(), c.points + 1) << c.sides;
        EXPECT_NEAR(std::get<MoveTo>(path[0]).to.x, 50.0, 1e-9);
        EXPECT_EQ(std::get<MoveTo>(path[0]).to.y, 0.0);
    }
    const geometry::Path star = frame_shape_path(Shape{Polygon{5, 0.5}}, {-100, -100, 100, 100}, 0);
    const Point inner = std::get<LineTo>(star[1]).to;
    EXPECT_NEAR(std::hypot(inner.x, inner.y), 50.0, 1e-9);
    const geometry::Path clamped = frame_shape_path(Shape{Polygon{5, 1.5}}, {-100, -100, 100, 100}, 0);
    const Point deepest = std::get<LineTo>(clamped[1]).to;
    EXPECT_NEAR(std::hypot(deepest.x, deepest.y), 1.0, 1e-9);
}

TEST(FrameShape, LinesAndPaths) {
    EXPECT_EQ(frame_shape_path(Shape{Line{}}, {1, 2, 3, 4}, 5),
              (geometry::Path{MoveTo{{1, 2}}, LineTo{{3, 4}}}));
    const geometry::Path own{MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{5, 8}}, ClosePath{}};
    EXPECT_EQ(frame_shape_path(Shape{Path{own}}, {100, 100, 200, 200}, 5), own);
}

TEST(GroupSearch, TakesListedItemsOutAtAnyDepth) {
    using namespace fixtures;
    std::vector<Item> items{shape(1), group(2, {shape(3), group(4, {shape(5), shape(6)})}),
                            group(7, {shape(8)})};
    std::vector<Item> out;
    const std::vector<Id> wanted{5, 7, 3};
    find_in_groups(items, wanted, out);
    EXPECT_EQ(ids(out), (std::vector<Id>{3, 5, 7}));
    EXPECT_EQ(ids(items), (std::vector<Id>{1, 2}));
    EXPECT_EQ(ids(as_group(items[1])->items), (std::vector<Id>{4}));
    EXPECT_EQ(ids(as_group(as_group(items[1])->items[0])->items), (std::vector<Id>{6}));
}

}  // namespace
}  // namespace layout::model
