#include "canvas/view/tile_canvas.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "canvas/pool/scene_changes.hpp"
#include "canvas/pool/tile_buffers.hpp"
#include "canvas/view/tile_changes.hpp"
#include "canvas/view/tile_jobs.hpp"
#include "gui/window.hpp"

namespace canvas::view {

struct TileWaker::Link {
    std::mutex mutex;
    gui::App* app = nullptr;
    gui::WeakEntity<TileCanvas> canvas;
};

TileWaker& TileWaker::operator=(TileWaker&& other) noexcept {
    if (this != &other) {
        cut();
        link_ = std::move(other.link_);
    }
    return *this;
}

TileWaker::~TileWaker() {
    cut();
}

bool TileWaker::after_frame_shows(gui::App& app, std::function<void(TileCanvas&)> job) const {
    if (!link_) return false;
    app.on_next_frame([canvas = link_->canvas, job = std::move(job)](gui::App& app) {
        (void)canvas.update(app, [&](TileCanvas& c, gui::Context<TileCanvas>&) { job(c); });
    });
    return true;
}

void TileWaker::cut() {
    if (!link_) return;
    std::lock_guard lock(link_->mutex);
    link_->app = nullptr;
}

gui::Entity<TileCanvas> new_tile_canvas(gui::App& app, gui::WindowId window,
                                        std::shared_ptr<const pool::TileRenderer> renderer,
                                        pool::TilePool* pool) {
    return app.new_entity<TileCanvas>([&](gui::Context<TileCanvas>& cx) {
        auto [sender, receiver] = base::mpsc::unbounded<FinishedTile>();
        TileCanvas canvas;
        canvas.window = window;
        canvas.renderer = std::move(renderer);
        canvas.image_factory = std::make_shared<const pool::TileImageFactory>();
        canvas.sender.emplace(std::move(sender));
        canvas.receiver = std::make_shared<base::mpsc::Receiver<FinishedTile>>(std::move(receiver));
        canvas.pool = pool;
        canvas.in_flight_limit = pool::in_flight_limit(pool);
        canvas.created = app.now();
        auto link = std::make_shared<TileWaker::Link>();
        link->app = &app;
        link->canvas = cx.weak_entity();
        // Render threads call this after each send; the canvas takes the tiles on the UI thread.
        canvas.receiver->set_waker([link] {
            std::lock_guard lock(link->mutex);
            if (!link->app) return;
            link->app->post([canvas = link->canvas](gui::App& app) {
                (void)canvas.update(
                    app, [](TileCanvas& c, gui::Context<TileCanvas>& cx) { receive_tiles(c, cx); });
            });
        });
        canvas.waker = TileWaker(std::move(link));
        return canvas;
    });
}

void receive_tiles(TileCanvas& canvas, gui::Context<TileCanvas>& cx) {
    bool received = false;
    const FrameKeys keys = frame_keys(canvas);
    bool shown = !canvas.shown_complete;
    while (auto tile = canvas.receiver->try_recv()) {
        shown = shown || std::ranges::find(keys.visible, tile->key) != keys.visible.end();
        insert_tile(canvas.cache, canvas.in_flight, std::move(*tile));
        received = true;
    }
    if (!received) return;
    // A tile out of view changes nothing on screen: the next one around the view starts instead.
    if (!shown) {
        start_later_tile_jobs(canvas, keys);
        return;
    }
    // Every frame draws the whole window: while tiles in view of this snapshot still render, their
    // frame waits for the last of them rather than drawing once per tile and holding that one back.
    if (std::ranges::any_of(keys.visible, [&](const TileKey& key) {
            const auto running = canvas.in_flight.find(key);
            return running != canvas.in_flight.end() && running->second.generation == canvas.generation;
        }))
        return;
    if (canvas.redraw_pending) return;
    canvas.redraw_pending = true;
    cx.notify();
    (void)cx.app().update_window(canvas.window, [weak = cx.weak_entity()](gui::Window& window, gui::App&) {
        window.on_next_frame([weak](gui::Window&, gui::App& app) {
            (void)weak.update(app,
                              [](TileCanvas& c, gui::Context<TileCanvas>&) { c.redraw_pending = false; });
        });
        window.refresh();
    });
}

std::vector<geometry::Rect> shown_tile_boxes(const TileCanvas& canvas) {
    const Viewport& viewport = canvas.viewport;
    std::int32_t level = tile_level(viewport.zoom, viewport.device_scale);
    std::optional<TileRange> range = visible_tile_range(canvas, viewport, level);
    // A view too large for its own level shows the coarser one.
    if (!range && level >= -19) range = visible_tile_range(canvas, viewport, --level);
    if (!range) return {};
    // The corner tiles' boxes take in every other's, the view turned or not.
    const std::uint64_t rotation = std::bit_cast<std::uint64_t>(viewport.rotation);
    geometry::Rect box = tile_plane_box({level, rotation, range->x0, range->y0}, canvas.tile_size);
    for (const auto& [x, y] :
         {std::pair{range->x1, range->y0}, {range->x0, range->y1}, {range->x1, range->y1}})
        box = box.united(tile_plane_box({level, rotation, x, y}, canvas.tile_size));
    return {box};
}

namespace {

// The images the next frame's repairs start from: those of the tiles in view that no job is drawing.
std::vector<TileImage> repaired_in_view(const TileCanvas& canvas, const pool::TileRepairs& repairs) {
    std::vector<TileImage> bases;
    for (const TileKey& key : frame_keys(canvas).visible)
        if (const auto repair = repairs.find(key); repair != repairs.end() && !canvas.in_flight.contains(key))
            bases.push_back(repair->second.image);
    return bases;
}

}  // namespace

void install_snapshot(TileCanvas& canvas, gui::Context<TileCanvas>& cx, geometry::Point corner_a,
                      geometry::Point corner_b, std::shared_ptr<const pool::TileRenderer> renderer,
                      std::uint64_t generation) {
    // fmin and fmax give the other corner's value for a NaN.
    canvas.world = geometry::Rect{std::fmin(corner_a.x, corner_b.x), std::fmin(corner_a.y, corner_b.y),
                                  std::fmax(corner_a.x, corner_b.x), std::fmax(corner_a.y, corner_b.y)};
    // Tiles the new snapshot draws the same stay current: only those over a change are drawn again.
    std::vector<TileImage> bases;  // of the repairs the next frame draws
    if (canvas.renderer && renderer && generation > canvas.generation) {
        const auto* before = pool::source_renderer(canvas.renderer.get());
        auto after = std::dynamic_pointer_cast<const pool::SourceTileRenderer>(renderer);
        std::vector<layout::scene::MovedLines> moved;
        std::vector<pool::NudgedGlyph> nudged;
        if (const auto changed = before && after
                                     ? pool::changed_areas(before->source(), after->source(),
                                                           shown_tile_boxes(canvas), &moved, &nudged)
                                     : std::nullopt) {
            // The tiles over a change are drawn again only there, from what they show now.
            const auto* earlier = dynamic_cast<const pool::RepairingTileRenderer*>(canvas.renderer.get());
            pool::TileRepairs repairs =
                tile_repairs(canvas.cache, earlier ? &earlier->repairs() : nullptr, canvas.generation,
                             *changed, canvas.tile_size, moved, nudged);
            keep_unchanged_tiles(canvas.cache, canvas.in_flight, canvas.generation, generation, *changed,
                                 canvas.tile_size, nudged);
            if (!repairs.empty()) {
                bases = repaired_in_view(canvas, repairs);
                renderer = std::make_shared<const pool::RepairingTileRenderer>(
                    std::move(after), std::move(repairs),
                    canvas.image_factory ? canvas.image_factory->buffers() : nullptr);
            }
        }
    }
    if (const auto* earlier = dynamic_cast<const pool::RepairingTileRenderer*>(canvas.renderer.get()))
        earlier->let_go_of_bases();
    // Once the bases let go of gave their buffers back, which the repairs ask for.
    if (!bases.empty() && canvas.image_factory)
        pool::make_ready_for_view(canvas.image_factory->buffers(), bases);
    // The snapshot replaced holds the last composition's pages: freeing them waits for the new frame.
    if (canvas.renderer) cx.app().release_after_frame(std::move(canvas.renderer));
    canvas.renderer = std::move(renderer);
    canvas.generation = generation;
    cx.notify();
}

void restore_viewport(TileCanvas& canvas, gui::Context<TileCanvas>& cx,
                      const std::optional<Viewport>& viewport) {
    if (!viewport) return;
    canvas.viewport = *viewport;
    cx.notify();
}

void canvas_zoom_step(TileCanvas& canvas, gui::Context<TileCanvas>& cx, int direction,
                      std::optional<gui::Instant> now, double vx, double vy) {
    zoom_step(canvas.viewport, direction, now, vx, vy);
    cx.notify();
}

void canvas_zoom_to_actual_size(TileCanvas& canvas, gui::Context<TileCanvas>& cx,
                                std::optional<gui::Instant> now, double vx, double vy) {
    zoom_to_actual_size(canvas.viewport, now, vx, vy);
    cx.notify();
}

void canvas_zoom_to_rect(TileCanvas& canvas, gui::Context<TileCanvas>& cx, const geometry::Rect& rect,
                         std::optional<gui::Instant> now) {
    zoom_to_rect(canvas.viewport, rect, now);
    cx.notify();
}

void canvas_turn_to_rect(TileCanvas& canvas, gui::Context<TileCanvas>& cx, const geometry::Rect& from,
                         const geometry::Rect& to, std::optional<gui::Instant> now) {
    turn_to_rect(canvas.viewport, from, to, now);
    cx.notify();
}

void canvas_pan_by(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double dx, double dy) {
    pan_by(canvas.viewport, dx, dy);
    cx.notify();
}

void canvas_zoom_by_factor(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double factor, double vx,
                           double vy) {
    zoom_by_factor(canvas.viewport, factor, vx, vy);
    cx.notify();
}

void canvas_fit_now(TileCanvas& canvas, gui::Context<TileCanvas>& cx, double width, double height,
                    double scale, const geometry::Rect& rect) {
    fit_now(canvas.viewport, width, height, scale, rect);
    cx.notify();
}

}  // namespace canvas::view
