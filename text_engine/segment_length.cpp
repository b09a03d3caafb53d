#include "text_engine/segment_length.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <variant>

namespace text_engine {
namespace {

using geometry::CubicBez;
using geometry::LineSegment;
using geometry::Point;
using geometry::QuadBez;

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 8> kNodes{-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                       -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                       0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> kWeights{0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                         0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                         0.2223810344533745, 0.1012285362903763};

double gauss(const geometry::Segment& s, double a, double b) {
    double half = (b - a) / 2.0;
    double mid = (a + b) / 2.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < kNodes.size(); ++i)
        sum += kWeights[i] * geometry::length(geometry::derivative(s, mid + half * kNodes[i]));
    return sum * half;
}

double adaptive(const geometry::Segment& s, double a, double b, double whole, double accuracy, int depth) {
    double mid = (a + b) / 2.0;
    double left = gauss(s, a, mid);
    double right = gauss(s, mid, b);
    if (depth >= 20 || std::fabs(left + right - whole) <= accuracy) return left + right;
    return adaptive(s, a, mid, left, accuracy / 2.0, depth + 1) +
           adaptive(s, mid, b, right, accuracy / 2.0, depth + 1);
}

double numeric_length(const geometry::Segment& s, double t0, double t1, double accuracy) {
    if (!(t1 > t0)) return 0.0;
    return adaptive(s, t0, t1, gauss(s, t0, t1), std::max(accuracy, 1e-12), 0);
}

// The closed form of the quadratic's length; none where it is numerically unsafe (cusps, lines).
std::optional<double> quad_length(const QuadBez& q) {
    Point a = q.p0 - q.p1 * 2.0 + q.p2;
    Point b = (q.p1 - q.p0) * 2.0;
    double A = 4.0 * geometry::dot(a, a);
    double B = 4.0 * geometry::dot(a, b);
    double C = geometry::dot(b, b);
    if (A < 1e-12) return geometry::length(b);
    double sabc = 2.0 * std::sqrt(A + B + C);
    double a2 = std::sqrt(A);
    double a32 = 2.0 * A * a2;
    double c2 = 2.0 * std::sqrt(C);
    double ba = B / a2;
    double denominator = ba + c2;
    double numerator = 2.0 * a2 + ba + sabc;
    if (!(denominator > 1e-12) || !(numerator > 1e-12)) return std::nullopt;
    double result =
        (a32 * sabc + a2 * B * (sabc - c2) + (4.0 * C * A - B * B) * std::log(numerator / denominator)) /
        (4.0 * a32);
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

double length_to(const geometry::Segment& s, double t, double accuracy) {
    t = std::clamp(t, 0.0, 1.0);
    if (const auto* line = std::get_if<LineSegment>(&s)) return geometry::distance(line->p0, line->p1) * t;
    if (const auto* quad = std::get_if<QuadBez>(&s)) {
        if (auto exact = quad_length(quad->subsegment(0.0, t))) return *exact;
    }
    return numeric_length(s, 0.0, t, accuracy);
}

}  // namespace

geometry::Segment subsegment(const geometry::Segment& segment, double t0, double t1) {
    return std::visit([&](const auto& s) -> geometry::Segment { return s.subsegment(t0, t1); }, segment);
}

double arc_length(const geometry::Segment& segment, double accuracy) {
    return length_to(segment, 1.0, accuracy);
}

double inverse_arc_length(const geometry::Segment& segment, double length, double accuracy) {
    if (const auto* line = std::get_if<LineSegment>(&segment)) {
        double total = geometry::distance(line->p0, line->p1);
        return total > 0.0 ? std::clamp(length / total, 0.0, 1.0) : 0.0;
    }
    double total = arc_length(segment, accuracy / 4.0);
    if (!(length > 0.0)) return 0.0;
    if (length >= total) return 1.0;
    double lo = 0.0;
    double hi = 1.0;
    double t = length / total;
    for (int i = 0; i < 60; ++i) {
        double at = length_to(segment, t, accuracy / 4.0);
        double error = at - length;
        if (std::fabs(error) <= accuracy / 2.0) break;
        if (error > 0.0) {
            hi = t;
        } else {
            lo = t;
        }
        // A Newton step when it stays inside the bracket, else bisection.
        double speed = geometry::length(geometry::derivative(segment, t));
        double next = speed > 1e-12 ? t - error / speed : (lo + hi) / 2.0;
        t = (next > lo && next < hi) ? next : (lo + hi) / 2.0;
    }
    return t;
}

NearestOnSegment nearest_on_segment(const geometry::Segment& segment, geometry::Point point) {
    if (const auto* line = std::get_if<LineSegment>(&segment)) {
        Point d = line->p1 - line->p0;
        double len2 = geometry::dot(d, d);
        double t = len2 > 0.0 ? std::clamp(geometry::dot(point - line->p0, d) / len2, 0.0, 1.0) : 0.0;
        Point q = line->eval(t);
        return {t, geometry::dot(point - q, point - q)};
    }
    auto dist2 = [&](double t) {
        Point q = geometry::eval(segment, t);
        return geometry::dot(point - q, point - q);
    };
    constexpr int kSamples = 32;
    std::array<double, kSamples + 1> d{};
    for (int i = 0; i <= kSamples; ++i)
        d[static_cast<std::size_t>(i)] = dist2(static_cast<double>(i) / kSamples);
    NearestOnSegment best{0.0, d[0]};
    for (int i = 0; i <= kSamples; ++i) {
        auto ui = static_cast<std::size_t>(i);
        bool local = (i == 0 || d[ui] <= d[ui - 1]) && (i == kSamples || d[ui] <= d[ui + 1]);
        if (!local) continue;
        // Golden-section search on the neighbouring intervals, where the distance has one minimum.
        double lo = std::max(0.0, static_cast<double>(i - 1) / kSamples);
        double hi = std::min(1.0, static_cast<double>(i + 1) / kSamples);
        constexpr double kRatio = 0.6180339887498949;
        double x1 = hi - kRatio * (hi - lo);
        double x2 = lo + kRatio * (hi - lo);
        double f1 = dist2(x1);
        double f2 = dist2(x2);
        for (int k = 0; k < 60 && hi - lo > 1e-12; ++k) {
            if (f1 <= f2) {
                hi = x2, x2 = x1, f2 = f1;
                x1 = hi - kRatio * (hi - lo);
                f1 = dist2(x1);
            } else {
                lo = x1, x1 = x2, f1 = f2;
                x2 = lo + kRatio * (hi - lo);
                f2 = dist2(x2);
            }
        }
        for (double t : {lo, hi, static_cast<double>(i) / kSamples}) {
            double v = dist2(t);
            if (v < best.distance_squared) best = {t, v};
        }
    }
    return best;
}

}  // namespace text_engine
