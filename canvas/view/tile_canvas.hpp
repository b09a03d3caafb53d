#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/channel.hpp"
#include "canvas/pool/render_pool.hpp"
#include "canvas/tile_cache.hpp"
#include "canvas/viewport.hpp"
#include "gui/app.hpp"
#include "gui/geometry.hpp"

namespace gui {
class Window;
}

namespace canvas::view {

// The canvas element's last bounds in the window, written when it is laid out.
struct CanvasBounds {
    std::optional<gui::Bounds> bounds;
};

// One tile to paint, in view coordinates snapped to device pixels.
struct PaintTile {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    TileImage image;
};

struct TileFrame {
    std::vector<PaintTile> tiles;  // later ones on top
    std::shared_ptr<CanvasBounds> bounds;
    std::int32_t level = 0;
    // Every visible tile at this level is cached with the current generation.
    bool complete = false;
};

struct TileCanvas;

// Wakes the UI thread from the render threads for as long as the canvas lives.
class TileWaker {
  public:
    struct Link;
    TileWaker() = default;
    explicit TileWaker(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    TileWaker(TileWaker&&) noexcept = default;
    TileWaker& operator=(TileWaker&& other) noexcept;
    ~TileWaker();
    // Runs `job` on the canvas once the frame being drawn is on the screen; false, running nothing, for a
    // canvas made without a waker.
    bool after_frame_shows(gui::App& app, std::function<void(TileCanvas&)> job) const;

  private:
    void cut();
    std::shared_ptr<Link> link_;
};

// The page canvas: the viewport and the tiles that show the current snapshot.
struct TileCanvas {
    gui::WindowId window = 0;
    std::optional<geometry::Rect> world;
    std::shared_ptr<const pool::TileRenderer> renderer;
    TileCache cache;
    InFlight in_flight;
    std::shared_ptr<const pool::TileImageFactory> image_factory;
    std::optional<base::mpsc::Sender<FinishedTile>> sender;
    std::shared_ptr<base::mpsc::Receiver<FinishedTile>> receiver;
    std::uint64_t generation = 1;
    std::uint64_t job_counter = 0;
    std::size_t in_flight_limit = 64;
    pool::TilePool* pool = nullptr;
    std::uint32_t tile_size = 512;
    Viewport viewport;
    gui::Instant created{};
    std::shared_ptr<CanvasBounds> bounds_cell = std::make_shared<CanvasBounds>();
    bool redraw_pending = false;
    // The last frame showed every visible tile of the current generation.
    bool shown_complete = false;
    TileWaker waker;
};

// A canvas of `window` showing `renderer`'s snapshot, sending its jobs to `pool` (none: run in the frame).
gui::Entity<TileCanvas> new_tile_canvas(gui::App& app, gui::WindowId window,
                                        std::shared_ptr<const pool::TileRenderer> renderer,
                                        pool::TilePool* pool = pool::render_pool());

// Files every tile waiting on the channel and asks for one repaint however many arrived.
void receive_tiles(TileCanvas& canvas, gui::Context<TileCanvas>& cx);

// A box around the tiles the view shows, whose repairs the frame itself draws, if it shows any: a change
// over them is found node by node. Over the others a page that changed counts whole: they are repaired, or
// drawn anew, later and on other threads, and drawing the page to compare it would hold up the frame.
std::vector<geometry::Rect> shown_tile_boxes(const TileCanvas& canvas);

void install_snapshot(TileCanvas& canvas, gui::Context<TileCanvas>& cx, geometry::Point corner_a,
                      geometry::Point corner_b, std::shared_ptr<const pool::TileRenderer> renderer,
                      std::uint64_t generation);
void restore_viewport(TileCanvas& canvas, gui::Context<TileCanvas>& cx,
                      const std::optional<Viewport>& viewport);

// The viewport operations, each followed by a notification.
void canvas_zoom_step(TileCanvas& canvas, gui::Context<TileCanvas>& cx, int direction,
                      std::optional<gui::Instant> now, double vx, double vy);
void canvas_zoom_to_actual_size(TileCanvas& canvas, gui::Context<TileCanvas>& cx,
                                std::optional<gui::Instant> now, double vx, double vy);
void canvas_zoom_to_rect(TileCanvas& canvas, gui::Context<TileCanvas>& cx, const geometry::Rect& rect,
                         std::optional<gui::Instant> now);
void canvas_turn_to_rect(TileCanvas& canvas, gui::Context<TileCanvas>& cx, const geometry::Rect& from,
                         const geometry::Rect& to, std::optional<gui::Instant> now);
void canvas_pan_by(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double dx, double dy);
void canvas_zoom_by_factor(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double factor, double vx,
                           double vy);
void canvas_fit_now(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double width, double height,
                    double scale, const geometry::Rect& rect);

// The tiles of `level` that the view shows, none when there are none or more than 16384.
std::optional<TileRange> visible_tile_range(const TileCanvas& canvas, const Viewport& viewport,
                                            std::int32_t level);

// Once per frame: advances the animation, files finished tiles, starts the jobs the view needs and
// returns what to paint.
TileFrame tile_canvas_frame(TileCanvas& canvas, gui::Window& window, gui::App& app);

}  // namespace canvas::view
