#pragma once

#include <array>
#include <optional>

#include "geometry/point.hpp"
#include "geometry/rect.hpp"
#include "gui/clock.hpp"

namespace canvas {

// Pan, zoom and rotation: what an animation moves.
struct ViewState {
    double pan_x = 0;
    double pan_y = 0;
    double zoom = 1;
    double rotation = 0;
};

enum class ZoomAnimationKind : unsigned char { ToTarget, AboutAnchor };

struct ZoomAnimation {
    ZoomAnimationKind kind = ZoomAnimationKind::ToTarget;
    double anchor_x = 0;
    double anchor_y = 0;
    gui::Instant start{};
    std::array<double, 4> easing{0.2, 0, 0, 1};
    gui::Duration duration = std::chrono::milliseconds(160);
    ViewState from;
    ViewState to;
};

// The view transform of the canvas: view = pan + zoom × R(rotation) × document point.
struct Viewport {
    std::optional<ZoomAnimation> animation;
    double pan_x = 0;
    double pan_y = 0;
    double zoom = 1;
    double rotation = 0;
    double view_width = 1;
    double view_height = 1;
    double device_scale = 1;
    double zoom_min = 0.01;
    double zoom_max = 128;

    ViewState state() const { return {pan_x, pan_y, zoom, rotation}; }
};

inline constexpr std::array<double, 26> kZoomLadder = {
    0.01, 0.02, 0.03, 0.05, 0.0833, 0.125, 0.1667, 0.25, 0.3333, 0.5, 0.6667, 1,  1.5,
    2,    3,    4,    6,    8,      12,    16,     24,   32,     48,  64,     96, 128,
};

geometry::Point doc_to_screen(const Viewport& viewport, double x, double y);
geometry::Point screen_to_doc(const Viewport& viewport, double x, double y);
// The box of the canvas plane the view shows, whatever its rotation.
geometry::Rect visible_doc_rect(const Viewport& viewport);
ViewState zoom_about(const Viewport& viewport, double new_zoom, double vx, double vy);
void zoom_to_rect(Viewport& viewport, const geometry::Rect& rect, std::optional<gui::Instant> now);
// Turns from the page `from` to the page `to` at the same zoom: the view keeps its place across the
// page and shows the top of `to`, or all of it, centred, where it fits.
void turn_to_rect(Viewport& viewport, const geometry::Rect& from, const geometry::Rect& to,
                  std::optional<gui::Instant> now);
void zoom_step(Viewport& viewport, int direction, std::optional<gui::Instant> now, double vx, double vy);
// Zoom to 100 % about a view point.
void zoom_to_actual_size(Viewport& viewport, std::optional<gui::Instant> now, double vx, double vy);
// True while the animation still runs.
bool advance_animation(Viewport& viewport, gui::Instant now);
void resize_view(Viewport& viewport, double width, double height, double scale);
void pan_by(Viewport& viewport, double dx, double dy);
void zoom_by_factor(Viewport& viewport, double factor, double vx, double vy);
void fit_now(Viewport& viewport, double width, double height, double scale, const geometry::Rect& rect);

// The zoom clamped to the limits; inverted or NaN limits stop the program.
double clamp_zoom(const Viewport& viewport, double zoom);

}  // namespace canvas
