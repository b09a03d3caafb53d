#include "canvas/viewport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/fatal.hpp"

namespace canvas {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Linear {
    double a, b, c, d;
};

Linear linear_part(double zoom, double rotation) {
    const double cos = std::cos(rotation), sin = std::sin(rotation);
    return {zoom * cos, zoom * sin, -zoom * sin, zoom * cos};
}

geometry::Point forward(const ViewState& s, double x, double y) {
    const Linear m = linear_part(s.zoom, s.rotation);
    return {s.pan_x + m.a * x + m.c * y, s.pan_y + m.b * x + m.d * y};
}

geometry::Point inverse(const ViewState& s, double x, double y) {
    const Linear m = linear_part(s.zoom, s.rotation);
    // zoom² exactly: a turn does not change areas.
    const double det = s.zoom * s.zoom;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return {x, y};
    const double dx = x - s.pan_x, dy = y - s.pan_y;
    return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det};
}

// The linear part without the zoom, applied to a vector.
geometry::Point turn(double rotation, double x, double y) {
    const double cos = std::cos(rotation), sin = std::sin(rotation);
    return {cos * x - sin * y, sin * x + cos * y};
}

ViewState with_pan_for(double zoom, double rotation, double vx, double vy, geometry::Point q) {
    const geometry::Point t = turn(rotation, q.x, q.y);
    return {vx - zoom * t.x, vy - zoom * t.y, zoom, rotation};
}

void write_state(Viewport& viewport, const ViewState& s) {
    viewport.pan_x = s.pan_x;
    viewport.pan_y = s.pan_y;
    viewport.zoom = s.zoom;
    viewport.rotation = s.rotation;
}

void start_or_apply(Viewport& viewport, ZoomAnimationKind kind, const ViewState& target,
                    std::optional<gui::Instant> now, double vx, double vy) {
    const ViewState current = viewport.state();
    const bool same = kind == ZoomAnimationKind::AboutAnchor
                          ? target.zoom == current.zoom && target.rotation == current.rotation &&
                                target.pan_x == current.pan_x && target.pan_y == current.pan_y
                          : target.zoom == current.zoom && target.pan_x == current.pan_x &&
                                target.pan_y == current.pan_y && !std::isnan(current.rotation);
    if (!now || same) {
        viewport.animation.reset();
        write_state(viewport, target);
        return;
    }
    ZoomAnimation animation;
    animation.kind = kind;
    if (kind == ZoomAnimationKind::AboutAnchor) {
        animation.anchor_x = vx;
        animation.anchor_y = vy;
    }
    animation.start = *now;
    animation.from = current;
    animation.to = target;
    viewport.animation = animation;
}

double bezier(double u, double p1, double p2) {
    const double v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}

double bezier_slope(double u, double p1, double p2) {
    const double v = 1 - u;
    return 3 * v * v * p1 + 6 * v * u * (p2 - p1) + 3 * u * u * (1 - p2);
}

double eased(const std::array<double, 4>& easing, double t) {
    const double x1 = easing[0], y1 = easing[1], x2 = easing[2], y2 = easing[3];
    double u = t;
    for (int i = 0; i < 8; ++i) {
        const double slope = bezier_slope(u, x1, x2);
        if (std::fabs(slope) < 1e-6) break;
        u = std::clamp(u - (bezier(u, x1, x2) - t) / slope, 0.0, 1.0);
    }
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double x = bezier(u, x1, x2);
        if (std::fabs(x - t) < 1e-7) break;
        if (x < t) {
            lo = u;
        } else {
            hi = u;
        }
        u = (lo + hi) / 2;
    }
    return bezier(u, y1, y2);
}

// Into (−π, π].
double wrap_angle(double r) {
    r = std::fmod(r, kTwoPi);
    if (r < 0) r += kTwoPi;
    if (r > std::numbers::pi) r -= kTwoPi;
    return r;
}

}  // namespace

double clamp_zoom(const Viewport& viewport, double zoom) {
    const double lo = viewport.zoom_min, hi = viewport.zoom_max;
    if (std::isnan(lo) || std::isnan(hi) || lo > hi) {
        base::fatal(fmt::format("min > max, or either was NaN. min = {}, max = {}", lo, hi));
    }
    return std::clamp(zoom, lo, hi);
}

geometry::Point doc_to_screen(const Viewport& viewport, double x, double y) {
    return forward(viewport.state(), x, y);
}

geometry::Point screen_to_doc(const Viewport& viewport, double x, double y) {
    return inverse(viewport.state(), x, y);
}

geometry::Rect visible_doc_rect(const Viewport& viewport) {
    const geometry::Point corners[] = {screen_to_doc(viewport, 0, 0),
                                       screen_to_doc(viewport, viewport.view_width, 0),
                                       screen_to_doc(viewport, viewport.view_width, viewport.view_height),
                                       screen_to_doc(viewport, 0, viewport.view_height)};
    geometry::Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const geometry::Point& p : corners) {
        box.x0 = std::fmin(box.x0, p.x);
        box.y0 = std::fmin(box.y0, p.y);
        box.x1 = std::fmax(box.x1, p.x);
        box.y1 = std::fmax(box.y1, p.y);
    }
    return box;
}

ViewState zoom_about(const Viewport& viewport, double new_zoom, double vx, double vy) {
    const double zoom = std::isfinite(new_zoom) ? clamp_zoom(viewport, new_zoom) : viewport.zoom;
    return with_pan_for(zoom, viewport.rotation, vx, vy, screen_to_doc(viewport, vx, vy));
}

void zoom_to_rect(Viewport& viewport, const geometry::Rect& rect, std::optional<gui::Instant> now) {
    const geometry::Point corners[] = {
        {rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x1, rect.y1}, {rect.x0, rect.y1}};
    double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (const geometry::Point& corner : corners) {
        const geometry::Point t = turn(viewport.rotation, corner.x, corner.y);
        // fmin and fmax pass over NaN.
        lo_x = std::fmin(lo_x, t.x);
        hi_x = std::fmax(hi_x, t.x);
        lo_y = std::fmin(lo_y, t.y);
        hi_y = std::fmax(hi_y, t.y);
    }
    const double extent_x = std::fmax(hi_x - lo_x, 1e-9), extent_y = std::fmax(hi_y - lo_y, 1e-9);
    const double available_x = std::max(viewport.view_width - 80, 1.0);
    const double available_y = std::max(viewport.view_height - 80, 1.0);
    double zoom = std::fmin(available_x / extent_x, available_y / extent_y);
    zoom = std::isfinite(zoom) ? clamp_zoom(viewport, zoom) : viewport.zoom;
    const geometry::Point centre{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
    const ViewState target =
        with_pan_for(zoom, viewport.rotation, viewport.view_width / 2, viewport.view_height / 2, centre);
    start_or_apply(viewport, ZoomAnimationKind::ToTarget, target, now, 0, 0);
}

void turn_to_rect(Viewport& viewport, const geometry::Rect& from, const geometry::Rect& to,
                  std::optional<gui::Instant> now) {
    // In the view's turned axes: x along the screen's width, y down it.
    const auto turned_box = [&](const geometry::Rect& rect) {
        const geometry::Point corners[] = {
            {rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x1, rect.y1}, {rect.x0, rect.y1}};
        geometry::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const geometry::Point& corner : corners) {
            const geometry::Point t = turn(viewport.rotation, corner.x, corner.y);
            box.x0 = std::fmin(box.x0, t.x);
            box.x1 = std::fmax(box.x1, t.x);
            box.y0 = std::fmin(box.y0, t.y);
            box.y1 = std::fmax(box.y1, t.y);
        }
        return box;
    };
    const geometry::Rect a = turned_box(from), b = turned_box(to);
    const double zoom = viewport.animation ? viewport.animation->to.zoom : viewport.zoom;
    const double pan_x = viewport.animation ? viewport.animation->to.pan_x : viewport.pan_x;
    if (!std::isfinite(a.x0) || !std::isfinite(b.x0) || !std::isfinite(zoom)) return;
    ViewState target{pan_x - zoom * (b.x0 - a.x0), 0, zoom, viewport.rotation};
    const double height = zoom * (b.y1 - b.y0);
    constexpr double margin = 40;
    target.pan_y = height <= viewport.view_height - 2 * margin
                       ? viewport.view_height / 2 - zoom * (b.y0 + b.y1) / 2
                       : margin - zoom * b.y0;
    start_or_apply(viewport, ZoomAnimationKind::ToTarget, target, now, 0, 0);
}

void zoom_step(Viewport& viewport, int direction, std::optional<gui::Instant> now, double vx, double vy) {
    const double base = viewport.animation ? viewport.animation->to.zoom : viewport.zoom;
    std::optional<double> next;
    if (direction > 0) {
        const double f = base * 1.001;
        const auto it = std::upper_bound(kZoomLadder.begin(), kZoomLadder.end(), f);
        if (it != kZoomLadder.end()) next = *it;
    } else {
        const double f = base / 1.001;
        const auto it = std::lower_bound(kZoomLadder.begin(), kZoomLadder.end(), f);
        if (it != kZoomLadder.begin()) next = *(it - 1);
    }
    // A NaN zoom compares false everywhere and must find nothing.
    if (!next || std::isnan(base)) return;
    start_or_apply(viewport, ZoomAnimationKind::AboutAnchor, zoom_about(viewport, *next, vx, vy), now, vx,
                   vy);
}

void zoom_to_actual_size(Viewport& viewport, std::optional<gui::Instant> now, double vx, double vy) {
    start_or_apply(viewport, ZoomAnimationKind::AboutAnchor, zoom_about(viewport, 1, vx, vy), now, vx, vy);
}

bool advance_animation(Viewport& viewport, gui::Instant now) {
    if (!viewport.animation) return false;
    const ZoomAnimation& a = *viewport.animation;
    const gui::Duration elapsed = now < a.start ? gui::Duration{0} : now - a.start;
    if (elapsed >= a.duration) {
        write_state(viewport, a.to);
        viewport.animation.reset();
        return false;
    }
    const auto seconds = [](gui::Duration d) { return std::chrono::duration<double>(d).count(); };
    const double t = std::min(seconds(elapsed) / seconds(a.duration), 1.0);
    const double p = eased(a.easing, t);
    const double zoom = std::exp(std::log(a.from.zoom) + (std::log(a.to.zoom) - std::log(a.from.zoom)) * p);
    const double d = wrap_angle(a.to.rotation - a.from.rotation);
    const double rotation = wrap_angle(a.from.rotation + d * p);
    ViewState next;
    if (a.kind == ZoomAnimationKind::AboutAnchor) {
        const geometry::Point q = inverse(a.from, a.anchor_x, a.anchor_y);
        next = with_pan_for(zoom, rotation, a.anchor_x, a.anchor_y, q);
    } else {
        const double cx = viewport.view_width / 2, cy = viewport.view_height / 2;
        const geometry::Point q_from = inverse(a.from, cx, cy), q_to = inverse(a.to, cx, cy);
        const geometry::Point q{q_from.x + (q_to.x - q_from.x) * p, q_from.y + (q_to.y - q_from.y) * p};
        next = with_pan_for(zoom, rotation, cx, cy, q);
    }
    write_state(viewport, next);
    return true;
}

void resize_view(Viewport& viewport, double width, double height, double scale) {
    if (width == viewport.view_width && height == viewport.view_height && scale == viewport.device_scale)
        return;
    const double new_width = std::max(width, 1.0), new_height = std::max(height, 1.0);
    const double dx = (new_width - viewport.view_width) * 0.5, dy = (new_height - viewport.view_height) * 0.5;
    viewport.pan_x += dx;
    viewport.pan_y += dy;
    if (viewport.animation) {
        for (ViewState* s : {&viewport.animation->from, &viewport.animation->to}) {
            s->pan_x += dx;
            s->pan_y += dy;
        }
    }
    viewport.view_width = new_width;
    viewport.view_height = new_height;
    viewport.device_scale = std::isnormal(scale) && scale > 0 ? scale : 1;
}

void pan_by(Viewport& viewport, double dx, double dy) {
    viewport.animation.reset();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    viewport.pan_x -= dx;
    viewport.pan_y -= dy;
}

void zoom_by_factor(Viewport& viewport, double factor, double vx, double vy) {
    viewport.animation.reset();
    write_state(viewport, zoom_about(viewport, viewport.zoom * factor, vx, vy));
}

void fit_now(Viewport& viewport, double width, double height, double scale, const geometry::Rect& rect) {
    resize_view(viewport, width, height, scale);
    zoom_to_rect(viewport, rect, std::nullopt);
}

}  // namespace canvas
