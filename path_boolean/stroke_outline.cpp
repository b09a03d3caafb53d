#include "path_boolean/stroke_outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "geometry/flatten.hpp"
#include "path_boolean/polygon_set.hpp"

namespace path_boolean {
namespace {

using geometry::Point;
using geometry::Polyline;

struct Piece {
    std::vector<Point> points;
    bool closed = false;
};

double signed_area(const Contour& contour) {
    double twice = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        twice += geometry::cross(contour[i], contour[(i + 1) % contour.size()]);
    }
    return twice * 0.5;
}

class Outline {
  public:
    Outline(double half_width, const StrokeStyle& style) : half_(half_width), style_(style) {
        const double tolerance = std::clamp(std::isfinite(style.tolerance) ? style.tolerance : 0.1,
                                            half_width * 1e-6 + 1e-9, half_width);
        const double step = std::acos(std::clamp(1.0 - tolerance / half_width, -1.0, 1.0));
        circle_points_ = static_cast<std::size_t>(
            std::clamp(std::ceil(std::numbers::pi / std::max(step, 1e-9)), 8.0, 4096.0));
    }

    void add_piece(const Piece& piece) {
        std::vector<Point> points;
        for (const Point& p : piece.points) {
            if (points.empty() || p != points.back()) points.push_back(p);
        }
        if (piece.closed && points.size() > 1 && points.back() == points.front()) points.pop_back();
        if (points.size() == 1) {
            add_dot(points.front());
            return;
        }
        const std::size_t edges = piece.closed ? points.size() : points.size() - 1;
        for (std::size_t i = 0; i < edges; ++i) add_edge(points[i], points[(i + 1) % points.size()]);
        const std::size_t first_join = piece.closed ? 0 : 1;
        const std::size_t last_join = piece.closed ? points.size() : points.size() - 1;
        for (std::size_t i = first_join; i < last_join; ++i) {
            const Point& before = points[(i + points.size() - 1) % points.size()];
            const Point& after = points[(i + 1) % points.size()];
            add_join(before, points[i], after);
        }
        if (!piece.closed) {
            add_cap(points[1], points[0]);
            add_cap(points[points.size() - 2], points.back());
        }
    }

    geometry::Path result() const {
        if (contours_.empty()) return {};
        std::optional<Rect> box;
        for (const Contour& contour : contours_) {
            for (const Point& p : contour) box = box ? box->including(p) : Rect::from_point(p);
        }
        const Grid grid = Grid::covering(*box);
        return PolygonSet::from_contours(contours_, FillRule::NonZero, grid).to_path();
    }

  private:
    // Every piece is turned the same way round so that overlaps add up instead of cancelling.
    void add_contour(Contour contour) {
        if (contour.size() < 3) return;
        if (signed_area(contour) < 0.0) std::reverse(contour.begin(), contour.end());
        contours_.push_back(std::move(contour));
    }

    static Point normal(Point from, Point to) {
        const Point d = to - from;
        const double len = geometry::length(d);
        return len > 0.0 ? Point{-d.y / len, d.x / len} : Point{};
    }

    void add_edge(Point a, Point b) {
        const Point n = normal(a, b) * half_;
        add_contour({a + n, b + n, b - n, a - n});
    }

    void add_disc(Point center) {
        Contour disc;
        disc.reserve(circle_points_);
        const double radius = half_;
        for (std::size_t i = 0; i < circle_points_; ++i) {
            const double angle =
                2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(circle_points_);
            disc.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
        }
        add_contour(std::move(disc));
    }

    // The round part of a join between the corners a and b: a slice of the disc from one unit normal to the
    // other, with as many points as its share of the full circle needs.
    void add_wedge(Contour& join, Point at, Point from, Point to) const {
        const double start = std::atan2(from.y, from.x);
        double sweep = std::atan2(to.y, to.x) - start;
        if (sweep > std::numbers::pi) sweep -= 2.0 * std::numbers::pi;
        if (sweep < -std::numbers::pi) sweep += 2.0 * std::numbers::pi;
        const double share = std::abs(sweep) / (2.0 * std::numbers::pi);
        const std::size_t steps = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::ceil(share * static_cast<double>(circle_points_))));
        for (std::size_t k = 1; k < steps; ++k) {
            const double angle = start + sweep * static_cast<double>(k) / static_cast<double>(steps);
            join.push_back({at.x + half_ * std::cos(angle), at.y + half_ * std::sin(angle)});
        }
    }

    void add_dot(Point at) {
        switch (style_.cap) {
            case LineCap::Round:
                add_disc(at);
                break;
            case LineCap::Square:
                add_contour({{at.x - half_, at.y - half_},
                             {at.x + half_, at.y - half_},
                             {at.x + half_, at.y + half_},
                             {at.x - half_, at.y + half_}});
                break;
            case LineCap::Butt:
                break;
        }
    }

    // The cap at `end` of the edge arriving from `from`.
    void add_cap(Point from, Point end) {
        switch (style_.cap) {
            case LineCap::Round:
                add_disc(end);
                break;
            case LineCap::Square: {
                const Point n = normal(from, end) * half_;
                const Point d{n.y, -n.x};  // along the edge, outwards
                add_contour({end + n, end + n + d, end - n + d, end - n});
                break;
            }
            case LineCap::Butt:
                break;
        }
    }

    void add_join(Point before, Point at, Point after) {
        const Point n0 = normal(before, at);
        const Point n1 = normal(at, after);
        const double turn = geometry::cross(at - before, after - at);
        const double cosine = geometry::dot(n0, n1);
        if (turn == 0.0 && cosine > 0.0) return;
        const Point outward = n0 + n1;
        const double outward_length = geometry::length(outward);
        if (outward_length < 1e-12) {
            // The path turns straight back: only a round join adds anything.
            if (style_.join == LineJoin::Round) add_disc(at);
            return;
        }
        // The gap opens on the outer side of the turn.
        const double side = turn > 0.0 ? -1.0 : 1.0;
        const Point a = at + n0 * (half_ * side);
        const Point b = at + n1 * (half_ * side);
        // The join starts a little inside both edges' bodies, so that it overlaps them rather than touching
        // them along part of an edge, which would leave slivers once rounded to the grid.
        const double reach =
            0.5 * std::min({half_, geometry::distance(before, at), geometry::distance(at, after)});
        Contour join{at - outward * (side * reach / outward_length), a};
        if (style_.join == LineJoin::Round) {
            add_wedge(join, at, n0 * side, n1 * side);
        } else if (style_.join == LineJoin::Miter && cosine > -1.0) {
            // The miter is 1 / sin(angle / 2) widths long, and sin(angle / 2) = sqrt((1 + cos turn) / 2).
            const double ratio = 1.0 / std::sqrt((1.0 + cosine) * 0.5);
            if (ratio <= style_.miter_limit) join.push_back(at + outward * (half_ * side / (1.0 + cosine)));
        }
        join.push_back(b);
        add_contour(std::move(join));
    }

    double half_;
    const StrokeStyle& style_;
    std::size_t circle_points_ = 8;
    std::vector<Contour> contours_;
};

double polyline_length(const Polyline& line) {
    double total = 0.0;
    const std::size_t edges = line.closed ? line.points.size() : line.points.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        total += geometry::distance(line.points[i], line.points[(i + 1) % line.points.size()]);
    }
    return total;
}

// The dash pattern with an even count, or none when it draws a solid line.
std::optional<std::vector<double>> dash_pattern(const StrokeStyle& style) {
    std::vector<double> pattern;
    double period = 0.0;
    for (double d : style.dashes) {
        if (!std::isfinite(d) || d < 0.0) return std::nullopt;
        pattern.push_back(d);
        period += d;
    }
    if (pattern.empty() || !(period > 0.0)) return std::nullopt;
    if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    return pattern;
}

// The dashes along one flattened subpath, or none when there would be more than kMostDashes in total.
bool dash_polyline(const Polyline& line, const std::vector<double>& pattern, double offset,
                   std::vector<Piece>& out, std::size_t& count) {
    double period = 0.0;
    for (double d : pattern) period += d;
    std::vector<Point> points = line.points;
    if (line.closed) points.push_back(points.front());

    std::size_t index = 0;
    double left = pattern[0];
    double phase = std::fmod(std::isfinite(offset) ? offset : 0.0, period);
    if (phase < 0.0) phase += period;
    while (phase > 0.0) {
        if (phase >= left) {
            phase -= left;
            index = (index + 1) % pattern.size();
            left = pattern[index];
        } else {
            left -= phase;
            phase = 0.0;
        }
    }
    const std::size_t first_dash = out.size();
    bool on = index % 2 == 0;
    bool starts_on = on;
    Piece current;
    if (on) current.points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Point from = points[i];
        const Point to = points[i + 1];
        double edge = geometry::distance(from, to);
        while (edge >= left) {
            const Point cut = edge > 0.0 ? geometry::lerp(from, to, left / edge) : to;
            edge -= left;
            from = cut;
            if (on) {
                current.points.push_back(cut);
                out.push_back(std::move(current));
                current = Piece{};
                if (++count > kMostDashes) return false;
            } else {
                current.points.push_back(cut);
            }
            on = !on;
            index = (index + 1) % pattern.size();
            left = pattern[index];
        }
        left -= edge;
        if (on) current.points.push_back(to);
    }
    if (on && !current.points.empty()) {
        // A closed subpath whose dash runs through its start continues the first dash there.
        if (line.closed && starts_on && out.size() > first_dash) {
            Piece& first = out[first_dash];
            current.points.insert(current.points.end(), first.points.begin() + 1, first.points.end());
            first = std::move(current);
        } else {
            out.push_back(std::move(current));
            if (++count > kMostDashes) return false;
        }
    }
    return true;
}

}  // namespace

geometry::Path stroke_outline(const geometry::Path& path, const StrokeStyle& style) {
    if (!std::isfinite(style.width) || !(style.width > 0.0)) return {};
    const double half = style.width * 0.5;
    const double tolerance = std::isfinite(style.tolerance) && style.tolerance > 0.0 ? style.tolerance : 0.1;
    std::vector<Polyline> lines = geometry::flatten(path, tolerance);
    std::erase_if(lines, [](const Polyline& line) { return line.points.empty(); });
    for (const Polyline& line : lines) {
        for (const Point& p : line.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        }
    }

    std::vector<Piece> pieces;
    bool dashed = false;
    auto pattern = dash_pattern(style);
    if (pattern) {
        // A pattern far too fine for the path is known before any dash is laid.
        double total = 0.0;
        double period = 0.0;
        for (const Polyline& line : lines) total += line.points.size() < 2 ? 0.0 : polyline_length(line);
        for (double d : *pattern) period += d;
        if (total / period * static_cast<double>(pattern->size() / 2) > static_cast<double>(kMostDashes)) {
            pattern.reset();
        }
    }
    if (pattern) {
        std::size_t count = 0;
        dashed = true;
        for (const Polyline& line : lines) {
            if (line.points.size() < 2 || polyline_length(line) == 0.0) {
                pieces.push_back(Piece{line.points, false});
                continue;
            }
            if (!dash_polyline(line, *pattern, style.dash_offset, pieces, count)) {
                dashed = false;
                pieces.clear();
                break;
            }
        }
    }
    if (!dashed) {
        for (const Polyline& line : lines) pieces.push_back(Piece{line.points, line.closed});
    }
    Outline outline(half, style);
    for (const Piece& piece : pieces) {
        if (!piece.points.empty()) outline.add_piece(piece);
    }
    return outline.result();
}

}  // namespace path_boolean
