#include "path_boolean/polygon_set.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace path_boolean {
namespace {

Contour square(double x, double y, double size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

double area(const Contour& c) {
    double twice = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) twice += geometry::cross(c[i], c[(i + 1) % c.size()]);
    return std::abs(twice) * 0.5;
}

double total_area(const std::vector<Shape>& shapes) {
    double sum = 0.0;
    for (const Shape& shape : shapes) {
        sum += area(shape.outer);
        for (const Contour& hole : shape.holes) sum -= area(hole);
    }
    return sum;
}

const Grid kGrid = Grid::covering({0, 0, 100, 100});

TEST(PolygonSet, FillRulesResolveSelfOverlap) {
    // Two squares of the same direction overlapping: non-zero fills the overlap, even-odd leaves it out.
    const std::vector<Contour> contours = {square(0, 0, 20), square(10, 10, 20)};
    EXPECT_NEAR(total_area(PolygonSet::from_contours(contours, FillRule::NonZero, kGrid).shapes()), 700,
                1e-6);
    EXPECT_NEAR(total_area(PolygonSet::from_contours(contours, FillRule::EvenOdd, kGrid).shapes()), 600,
                1e-6);
}

TEST(PolygonSet, OperationsBetweenTwoSets) {
    const PolygonSet a = PolygonSet::from_contours({square(0, 0, 20)}, FillRule::NonZero, kGrid);
    const PolygonSet b = PolygonSet::from_contours({square(10, 10, 20)}, FillRule::NonZero, kGrid);
    struct Case {
        SetOp op;
        double area;
    };
    for (const Case& c : {Case{SetOp::Union, 700}, Case{SetOp::Difference, 300},
                          Case{SetOp::Intersection, 100}, Case{SetOp::Xor, 600}}) {
        EXPECT_NEAR(total_area(a.combined(b, c.op).shapes()), c.area, 1e-6) << static_cast<int>(c.op);
    }
    const PolygonSet far = PolygonSet::from_contours({square(50, 50, 5)}, FillRule::NonZero, kGrid);
    EXPECT_TRUE(a.combined(far, SetOp::Intersection).empty());
}

TEST(PolygonSet, HolesFollowTheirOuterContour) {
    const PolygonSet big = PolygonSet::from_contours({square(0, 0, 90)}, FillRule::NonZero, kGrid);
    const PolygonSet small = PolygonSet::from_contours({square(30, 30, 30)}, FillRule::NonZero, kGrid);
    const PolygonSet island = PolygonSet::from_contours({square(40, 40, 10)}, FillRule::NonZero, kGrid);
    const PolygonSet ring = big.combined(small, SetOp::Difference);
    const PolygonSet sets[] = {ring, island};
    const std::vector<Shape> shapes = PolygonSet::unite(sets).shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].holes.size(), 1u);
    EXPECT_NEAR(area(shapes[0].outer), 8100, 1e-6);
    EXPECT_NEAR(area(shapes[1].outer), 100, 1e-6);
    EXPECT_TRUE(shapes[1].holes.empty());
    // Four closed subpaths of MoveTo, three LineTo and ClosePath.
    EXPECT_EQ(PolygonSet::unite(sets).to_path().size(), 3u * 5u);
}

TEST(Grid, KeepsHugeAndTinyBoxesInRange) {
    for (const Rect& box : {Rect{-1e9, -1e9, 1e9, 1e9}, Rect{0, 0, 1e-6, 1e-6}, Rect{5, 5, 5, 5}}) {
        const Grid grid = Grid::covering(box);
        EXPECT_LE(std::abs(grid.to_grid_x(box.x0)), 1 << 30);
        EXPECT_LE(std::abs(grid.to_grid_y(box.y1)), 1 << 30);
        const geometry::Point back = grid.from_grid(grid.to_grid_x(box.x1), grid.to_grid_y(box.y1));
        EXPECT_NEAR(back.x, box.x1, grid.step());
    }
}

}  // namespace
}  // namespace path_boolean
