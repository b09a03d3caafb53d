#include "path_boolean/polygon_set.hpp"

#include <clipper.hpp>

#include <cmath>
#include <functional>

namespace path_boolean {
namespace {

namespace cl = ClipperLib;

// 2^30 steps over the box keeps coordinates near ±2^29, inside the library's fast 64-bit range.
constexpr double kGridSpan = 1073741824.0;
constexpr double kMostGridCoordinate = 4.0e18;

cl::PolyFillType fill_type(FillRule rule) {
    return rule == FillRule::EvenOdd ? cl::pftEvenOdd : cl::pftNonZero;
}

cl::ClipType clip_type(SetOp op) {
    switch (op) {
        case SetOp::Union:
            return cl::ctUnion;
        case SetOp::Difference:
            return cl::ctDifference;
        case SetOp::Intersection:
            return cl::ctIntersection;
        case SetOp::Xor:
            return cl::ctXor;
    }
    return cl::ctUnion;
}

std::int64_t to_grid(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v);
    if (r > kMostGridCoordinate) return static_cast<std::int64_t>(kMostGridCoordinate);
    if (r < -kMostGridCoordinate) return -static_cast<std::int64_t>(kMostGridCoordinate);
    return static_cast<std::int64_t>(r);
}

}  // namespace

Grid Grid::covering(const Rect& box) {
    Grid grid;
    const double size = std::max(box.width(), box.height());
    if (!std::isfinite(size) || !std::isfinite(box.x0) || !std::isfinite(box.y0)) return grid;
    grid.origin_ = box.center();
    // A power of two, so that scaling and unscaling are exact.
    grid.scale_ = size > 0.0 ? std::exp2(std::floor(std::log2(kGridSpan / size))) : 1.0;
    return grid;
}

std::int64_t Grid::to_grid_x(double x) const {
    return to_grid((x - origin_.x) * scale_);
}
std::int64_t Grid::to_grid_y(double y) const {
    return to_grid((y - origin_.y) * scale_);
}
Point Grid::from_grid(std::int64_t x, std::int64_t y) const {
    return {static_cast<double>(x) / scale_ + origin_.x, static_cast<double>(y) / scale_ + origin_.y};
}

struct PolygonSet::Polygons {
    cl::Paths paths;
};

PolygonSet::PolygonSet(const Grid& grid) : grid_(grid), polygons_(std::make_unique<Polygons>()) {}
PolygonSet::~PolygonSet() = default;
PolygonSet::PolygonSet(PolygonSet&&) noexcept = default;
PolygonSet& PolygonSet::operator=(PolygonSet&&) noexcept = default;
PolygonSet::PolygonSet(const PolygonSet& other)
    : grid_(other.grid_), polygons_(std::make_unique<Polygons>(*other.polygons_)) {}
PolygonSet& PolygonSet::operator=(const PolygonSet& other) {
    if (this != &other) {
        grid_ = other.grid_;
        polygons_ = std::make_unique<Polygons>(*other.polygons_);
    }
    return *this;
}

namespace {

// Runs one clipping; the library reports trouble by throwing, which must not leave this library.
cl::Paths run_clipper(const std::function<void(cl::Clipper&)>& add, cl::ClipType type,
                      cl::PolyFillType subject, cl::PolyFillType clip) {
    cl::Paths out;
    try {
        cl::Clipper clipper;
        add(clipper);
        clipper.Execute(type, out, subject, clip);
    } catch (...) {
        out.clear();
    }
    return out;
}

}  // namespace

PolygonSet PolygonSet::from_contours(const std::vector<Contour>& contours, FillRule rule, const Grid& grid) {
    PolygonSet set(grid);
    cl::Paths input;
    input.reserve(contours.size());
    for (const Contour& contour : contours) {
        if (contour.size() < 3) continue;
        cl::Path path;
        path.reserve(contour.size());
        for (const Point& p : contour) path.emplace_back(grid.to_grid_x(p.x), grid.to_grid_y(p.y));
        input.push_back(std::move(path));
    }
    if (input.empty()) return set;
    set.polygons_->paths = run_clipper([&](cl::Clipper& c) { c.AddPaths(input, cl::ptSubject, true); },
                                       cl::ctUnion, fill_type(rule), fill_type(rule));
    return set;
}

PolygonSet PolygonSet::unite(std::span<const PolygonSet> sets) {
    if (sets.empty()) return PolygonSet(Grid{});
    PolygonSet out(sets.front().grid_);
    out.polygons_->paths = run_clipper(
        [&](cl::Clipper& c) {
            for (const PolygonSet& set : sets) c.AddPaths(set.polygons_->paths, cl::ptSubject, true);
        },
        cl::ctUnion, cl::pftNonZero, cl::pftNonZero);
    return out;
}

PolygonSet PolygonSet::combined(const PolygonSet& other, SetOp op) const {
    PolygonSet out(grid_);
    out.polygons_->paths = run_clipper(
        [&](cl::Clipper& c) {
            c.AddPaths(polygons_->paths, cl::ptSubject, true);
            c.AddPaths(other.polygons_->paths, cl::ptClip, true);
        },
        clip_type(op), cl::pftNonZero, cl::pftNonZero);
    return out;
}

bool PolygonSet::empty() const {
    return polygons_->paths.empty();
}

std::vector<Shape> PolygonSet::shapes() const {
    std::vector<Shape> out;
    try {
        cl::Clipper clipper;
        clipper.AddPaths(polygons_->paths, cl::ptSubject, true);
        cl::PolyTree tree;
        clipper.Execute(cl::ctUnion, tree, cl::pftNonZero, cl::pftNonZero);
        const auto contour = [&](const cl::Path& path) {
            Contour points;
            points.reserve(path.size());
            for (const cl::IntPoint& p : path) points.push_back(grid_.from_grid(p.X, p.Y));
            return points;
        };
        // Outer contours at even depths, their holes as their children.
        std::vector<const cl::PolyNode*> pending;
        for (const cl::PolyNode* child : tree.Childs) pending.push_back(child);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const cl::PolyNode* outer = pending[i];
            Shape shape;
            shape.outer = contour(outer->Contour);
            for (const cl::PolyNode* hole : outer->Childs) {
                shape.holes.push_back(contour(hole->Contour));
                for (const cl::PolyNode* inner : hole->Childs) pending.push_back(inner);
            }
            out.push_back(std::move(shape));
        }
    } catch (...) {
        out.clear();
    }
    return out;
}

geometry::Path PolygonSet::to_path() const {
    geometry::Path path;
    for (const Shape& shape : shapes()) {
        const auto add = [&](const Contour& contour) {
            if (contour.empty()) return;
            path.emplace_back(geometry::MoveTo{contour.front()});
            for (std::size_t i = 1; i < contour.size(); ++i) path.emplace_back(geometry::LineTo{contour[i]});
            path.emplace_back(geometry::ClosePath{});
        };
        add(shape.outer);
        for (const Contour& hole : shape.holes) add(hole);
    }
    return path;
}

}  // namespace path_boolean
