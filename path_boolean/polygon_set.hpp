#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/path.hpp"
#include "geometry/point.hpp"
#include "geometry/rect.hpp"

namespace path_boolean {

using geometry::Point;
using geometry::Rect;

// A closed polygon; the edge from the last point back to the first is implied.
using Contour = std::vector<Point>;

// An outer contour followed by its holes.
struct Shape {
    Contour outer;
    std::vector<Contour> holes;
};

// Variants in order: NonZero, EvenOdd.
enum class FillRule : std::uint8_t { NonZero, EvenOdd };

enum class SetOp : std::uint8_t { Union, Difference, Intersection, Xor };

// The integer grid the polygons are combined on: points are moved by -origin and scaled, so that a box of
// the given size spans about 2^30 steps and every product the library takes stays in 64-bit range.
class Grid {
  public:
    // A grid covering `box`; an empty or non-finite box gives a grid of unit scale at the origin.
    static Grid covering(const Rect& box);

    double step() const { return 1.0 / scale_; }
    std::int64_t to_grid_x(double x) const;
    std::int64_t to_grid_y(double y) const;
    Point from_grid(std::int64_t x, std::int64_t y) const;

  private:
    Point origin_;
    double scale_ = 1.0;
};

// A set of polygons resolved into non-overlapping shapes, on one grid. Copies share nothing.
class PolygonSet {
  public:
    explicit PolygonSet(const Grid& grid);
    ~PolygonSet();
    PolygonSet(PolygonSet&&) noexcept;
    PolygonSet& operator=(PolygonSet&&) noexcept;
    PolygonSet(const PolygonSet&);
    PolygonSet& operator=(const PolygonSet&);

    // The area the contours enclose under the rule; contours with fewer than three points count for nothing.
    static PolygonSet from_contours(const std::vector<Contour>& contours, FillRule rule, const Grid& grid);

    // The union of all the sets (all on the grid of the first); empty for no set.
    static PolygonSet unite(std::span<const PolygonSet> sets);

    // This set combined with another on the same grid.
    PolygonSet combined(const PolygonSet& other, SetOp op) const;

    bool empty() const;

    // The shapes, each outer contour before its holes; holes run the other way round from their outer
    // contour.
    std::vector<Shape> shapes() const;

    // Every contour as a closed subpath: MoveTo, LineTo..., ClosePath; filled non-zero.
    geometry::Path to_path() const;

  private:
    struct Polygons;
    Grid grid_;
    std::unique_ptr<Polygons> polygons_;
};

}  // namespace path_boolean
