#pragma once

#include <atomic>
#include <ostream>
#include <vector>

#include "canvas/pool/render_pool.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"

namespace canvas {

inline void PrintTo(const TileKey& key, std::ostream* out) {
    *out << "(L" << key.level << " r" << key.rotation << " " << key.x << "," << key.y << ")";
}

}  // namespace canvas

namespace canvas::testing {

// Keeps its jobs unrun, so a test decides when (and whether) each one reports.
struct RecordingPool final : pool::TilePool {
    std::size_t threads = 6;
    std::vector<pool::TileJob> jobs;
    std::size_t thread_count() const override { return threads; }
    void spawn(pool::TileJob job) override { jobs.push_back(std::move(job)); }

    std::vector<TileKey> keys() const {
        std::vector<TileKey> out;
        for (const auto& job : jobs) out.push_back(job.key);
        return out;
    }
    void run_all() {
        auto pending = std::move(jobs);
        jobs.clear();
        for (auto& job : pending) pool::run_tile_job(std::move(job));
    }
};

// Square tiles of one grey, of the requested size unless told otherwise.
struct FlatRenderer final : pool::TileRenderer {
    std::uint32_t side = 0;  // 0: the requested size
    mutable std::atomic<int> calls{0};
    std::optional<layout::scene::TilePixels> render(
        const pool::TileRequest& request, const std::function<bool()>& is_cancelled) const override {
        ++calls;
        if (is_cancelled && is_cancelled()) return std::nullopt;
        layout::scene::TilePixels pixels;
        pixels.width = pixels.height = side ? side : request.tile.size;
        pixels.pixels.assign(std::size_t{pixels.width} * pixels.height, 0x80808080u);
        return pixels;
    }
};

// A headless window and a canvas of it, on a fake clock.
struct CanvasHarness {
    gui_kit::testing::KitHarness kit;
    std::shared_ptr<FlatRenderer> renderer = std::make_shared<FlatRenderer>();
    gui::Entity<view::TileCanvas> canvas;

    template <typename F>
    decltype(auto) with(F&& f) {
        return canvas.update(kit.app,
                             [&](view::TileCanvas& c, gui::Context<view::TileCanvas>& cx) -> decltype(auto) {
                                 return f(c, cx);
                             });
    }
    explicit CanvasHarness(pool::TilePool* pool, gui::Size size = {1000, 800})
        : kit([](gui::Window&,
                 gui::Context<gui_kit::testing::FunctionView>&) { return gui::div().into_element(); },
              size) {
        canvas = view::new_tile_canvas(kit.app, kit.window_id, renderer, pool);
        set_bounds({{0, 0}, size});
        // The view starts at its size with the document origin at its top-left corner.
        with([&](view::TileCanvas& c, auto&) {
            resize_view(c.viewport, size.width, size.height, 1);
            c.viewport.pan_x = c.viewport.pan_y = 0;
        });
    }
    void set_bounds(gui::Bounds bounds) {
        canvas.update(kit.app, [&](view::TileCanvas& c, auto&) { c.bounds_cell->bounds = bounds; });
    }
    view::TileFrame frame() {
        return with(
            [&](view::TileCanvas& c, auto&) { return view::tile_canvas_frame(c, kit.window(), kit.app); });
    }
};

}  // namespace canvas::testing
