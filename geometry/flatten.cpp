#include "geometry/flatten.hpp"

#include <algorithm>
#include <cmath>

namespace geometry {
namespace {

// A bound on the points one segment may produce, so that absurd coordinates cannot exhaust memory.
constexpr double kMaxPointsPerSegment = 65536.0;

// Share of the tolerance spent approximating a cubic by quadratics; the rest goes to flattening them.
constexpr double kCubicToQuadShare = 0.1;

// Closed-form approximations of the integral of the parabola's subdivision density and of its inverse.
double approx_parabola_integral(double x) {
    constexpr double d = 0.67;
    return x / (1.0 - d + std::sqrt(std::sqrt(d * d * d * d + 0.25 * x * x)));
}

double approx_parabola_inv_integral(double x) {
    constexpr double b = 0.39;
    return x * (1.0 - b + std::sqrt(b * b + 0.25 * x * x));
}

// How a quadratic maps onto the unit parabola y = x², and how much subdivision it needs (`val`).
struct QuadParams {
    double a0 = 0.0;
    double a2 = 0.0;
    double u0 = 0.0;
    double uscale = 0.0;
    double val = 0.0;
    bool degenerate = false;  // straight, possibly doubling back on itself
};

QuadParams estimate(const QuadBez& q, double sqrt_tol) {
    QuadParams p;
    const Point d01 = q.p1 - q.p0;
    const Point d12 = q.p2 - q.p1;
    const Point dd = d01 - d12;
    const double cr = cross(q.p2 - q.p0, dd);
    const double x0 = dot(d01, dd) / cr;
    const double x2 = dot(d12, dd) / cr;
    const double scale = std::abs(cr / (length(dd) * (x2 - x0)));
    if (cr == 0.0 || !std::isfinite(x0) || !std::isfinite(x2) || !std::isfinite(scale) || scale == 0.0) {
        p.degenerate = true;
        return p;
    }
    p.a0 = approx_parabola_integral(x0);
    p.a2 = approx_parabola_integral(x2);
    const double da = std::abs(p.a2 - p.a0);
    const double sqrt_scale = std::sqrt(scale);
    if (std::signbit(x0) == std::signbit(x2)) {
        p.val = da * sqrt_scale;
    } else {
        // The segment holds the curvature maximum (a near cusp).
        const double xmin = sqrt_tol / sqrt_scale;
        p.val = sqrt_tol * da / approx_parabola_integral(xmin);
    }
    p.u0 = approx_parabola_inv_integral(p.a0);
    const double u2 = approx_parabola_inv_integral(p.a2);
    p.uscale = 1.0 / (u2 - p.u0);
    if (!std::isfinite(p.val) || !std::isfinite(p.uscale)) p.degenerate = true;
    return p;
}

// The curve parameter at which the fraction `x` of the quadratic's subdivision is reached.
double subdivision_t(const QuadParams& p, double x) {
    const double a = p.a0 + (p.a2 - p.a0) * x;
    const double u = approx_parabola_inv_integral(a);
    return (u - p.u0) * p.uscale;
}

std::size_t count_for(double val, double sqrt_tol) {
    const double n = std::ceil(0.5 * val / sqrt_tol);
    if (!(n >= 1.0)) return 1;
    return static_cast<std::size_t>(std::min(n, kMaxPointsPerSegment));
}

// A straight quadratic turns back at its extremum: keep that point so the outline stays the same.
void push_straight_quad(const QuadBez& q, std::vector<Point>& out) {
    for (double t : q.extrema()) out.push_back(q.eval(t));
}

void flatten_quad(const QuadBez& q, double tolerance, std::vector<Point>& out) {
    const double sqrt_tol = std::sqrt(tolerance);
    const QuadParams p = estimate(q, sqrt_tol);
    if (p.degenerate) {
        push_straight_quad(q, out);
    } else {
        const std::size_t n = count_for(p.val, sqrt_tol);
        const double step = 1.0 / static_cast<double>(n);
        for (std::size_t i = 1; i < n; ++i)
            out.push_back(q.eval(subdivision_t(p, static_cast<double>(i) * step)));
    }
    out.push_back(q.p2);
}

void flatten_cubic(const CubicBez& c, double tolerance, std::vector<Point>& out) {
    // Quadratics first: the error of the best quadratic falls with the cube of the pieces' length.
    const double quad_tol = tolerance * kCubicToQuadShare;
    const double sqrt_tol = std::sqrt(tolerance - quad_tol);
    const Point third_diff = c.p3 - c.p2 * 3.0 + c.p1 * 3.0 - c.p0;
    const double err = dot(third_diff, third_diff);
    double pieces = std::ceil(std::pow(err / (432.0 * quad_tol * quad_tol), 1.0 / 6.0));
    if (!(pieces >= 1.0)) pieces = 1.0;
    pieces = std::min(pieces, kMaxPointsPerSegment);
    const auto quad_count = static_cast<std::size_t>(pieces);

    struct Piece {
        QuadBez quad;
        QuadParams params;
    };
    std::vector<Piece> quads;
    quads.reserve(quad_count);
    double sum = 0.0;
    for (std::size_t i = 0; i < quad_count; ++i) {
        const double t0 = static_cast<double>(i) / pieces;
        const double t1 = static_cast<double>(i + 1) / pieces;
        const CubicBez sub = c.subsegment(t0, t1);
        const Point control = ((sub.p1 + sub.p2) * 3.0 - sub.p0 - sub.p3) * 0.25;
        const QuadBez q{i == 0 ? c.p0 : sub.p0, control, i + 1 == quad_count ? c.p3 : sub.p3};
        const QuadParams params = estimate(q, sqrt_tol);
        if (!params.degenerate) sum += params.val;
        quads.push_back({q, params});
    }

    // Spread the points over all pieces by their share of the subdivision.
    const std::size_t n = count_for(sum, sqrt_tol);
    const double step = sum / static_cast<double>(n);
    std::size_t i = 1;
    double val_sum = 0.0;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const Piece& piece = quads[k];
        const bool last = k + 1 == quads.size();
        if (piece.params.degenerate) {
            push_straight_quad(piece.quad, out);
            if (!last) out.push_back(piece.quad.p2);
            continue;
        }
        double target = static_cast<double>(i) * step;
        while (i < n && target < val_sum + piece.params.val) {
            const double u = (target - val_sum) / piece.params.val;
            out.push_back(piece.quad.eval(subdivision_t(piece.params, u)));
            ++i;
            target = static_cast<double>(i) * step;
        }
        val_sum += piece.params.val;
    }
    out.push_back(c.p3);
}

}  // namespace

void flatten_segment(const Segment& segment, double tolerance, std::vector<Point>& out) {
    if (!(tolerance >= kMinFlattenTolerance) || !std::isfinite(tolerance)) tolerance = kMinFlattenTolerance;
    if (const auto* line = std::get_if<LineSegment>(&segment)) {
        out.push_back(line->p1);
    } else if (const auto* quad = std::get_if<QuadBez>(&segment)) {
        flatten_quad(*quad, tolerance, out);
    } else {
        flatten_cubic(std::get<CubicBez>(segment), tolerance, out);
    }
}

std::vector<Polyline> flatten(const Path& path, double tolerance) {
    std::vector<Polyline> out;
    for (const Subpath& sub : subpaths(path)) {
        Polyline line;
        line.closed = sub.closed;
        line.points.push_back(sub.start);
        for (const Segment& segment : sub.segments) flatten_segment(segment, tolerance, line.points);
        if (line.closed && line.points.size() > 1 && line.points.back() == line.points.front()) {
            line.points.pop_back();
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace geometry
