// The page canvas: a frame over a warm cache at 1400 × 880, filing a tile into a full budget, a new
// snapshot of a template page rendered to completion on the render pool, a small edit on it shown,
// and the overlay painter with a thousand frame edges, five hundred squiggles and two thousand
// hidden-character marks.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_main.hpp"
#include "canvas/overlay_painter.hpp"
#include "canvas/tests/template_page.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui/window.hpp"

namespace {

using namespace canvas;

struct Blank {
    gui::AnyElement render(gui::Window&, gui::Context<Blank>&) { return gui::div().into_element(); }
};

struct FlatRenderer final : pool::TileRenderer {
    std::optional<layout::scene::TilePixels> render(const pool::TileRequest& request,
                                                    const std::function<bool()>&) const override {
        layout::scene::TilePixels pixels;
        pixels.width = pixels.height = request.tile.size;
        pixels.pixels.assign(std::size_t{pixels.width} * pixels.height, 0xeeeeeeeeu);
        return pixels;
    }
};

// A headless App with one window of the given size.
struct Bench {
    gui::App app;
    gui::Entity<Blank> root;
    gui::WindowId id = 0;

    Bench(float width, float height) : app(options()) {
        root = app.new_entity<Blank>([](gui::Context<Blank>&) { return Blank{}; });
        gui::WindowOptions window_options;
        window_options.size = {width, height};
        id = app.open_window(window_options, [this](gui::Window&, gui::App&) { return gui::AnyView(root); });
        app.run_until_idle();
    }
    static gui::AppOptions options() {
        gui::AppOptions o;
        o.clock = std::make_shared<gui::FakeClock>();
        o.text_system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
        return o;
    }
    gui::Window& window() { return *app.window(id); }
    view::TileFrame frame(const gui::Entity<view::TileCanvas>& canvas) {
        return canvas.update(
            app, [&](view::TileCanvas& c, auto&) { return view::tile_canvas_frame(c, window(), app); });
    }
    // A canvas on the render pool filling the window, the document origin at (40, 40).
    gui::Entity<view::TileCanvas> page_canvas(std::shared_ptr<const pool::TileRenderer> renderer,
                                              double zoom) {
        const gui::Size size = window().viewport_size();
        auto canvas = view::new_tile_canvas(app, id, std::move(renderer));
        canvas.update(app, [&](view::TileCanvas& c, auto&) {
            c.bounds_cell->bounds = gui::Bounds{{0, 0}, size};
            resize_view(c.viewport, size.width, size.height, 1);
            c.viewport.zoom = zoom;
            c.viewport.pan_x = 40;
            c.viewport.pan_y = 40;
        });
        return canvas;
    }
    // Installs the snapshot and draws frames until one shows all of it in view; how many frames.
    std::size_t show(const gui::Entity<view::TileCanvas>& canvas,
                     std::shared_ptr<const pool::TileRenderer> renderer, std::uint64_t generation) {
        canvas.update(app, [&](view::TileCanvas& c, auto& cx) {
            view::install_snapshot(c, cx, {-40, -40}, {640, 880}, std::move(renderer), generation);
        });
        for (std::size_t frames = 1;; ++frames) {
            app.run_until_idle();
            if (frame(canvas).complete) return frames;
            app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
        }
    }
};

void BM_WarmFrame(benchmark::State& state) {
    Bench b(1400, 880);
    // Without a pool the jobs run inside the frame: two frames fill the cache.
    auto canvas = view::new_tile_canvas(b.app, b.id, std::make_shared<FlatRenderer>(), nullptr);
    canvas.update(b.app, [](view::TileCanvas& c, auto& cx) {
        c.bounds_cell->bounds = gui::Bounds{{0, 0}, {1400, 880}};
        view::canvas_fit_now(c, cx, 1400, 880, 1, {0, 0, 595, 842});
        c.viewport.zoom = 1;
    });
    while (!b.frame(canvas).complete) {
    }
    for (auto _ : state) {
        auto frame = b.frame(canvas);
        benchmark::DoNotOptimize(frame.tiles.data());
    }
}
BENCHMARK(BM_WarmFrame)->Unit(benchmark::kMicrosecond);

void BM_InsertIntoFullBudget(benchmark::State& state) {
    TileCache cache;
    InFlight in_flight;
    const auto image = std::make_shared<const gui::Image>();
    constexpr std::uint64_t kTile = 1 << 20;
    std::int32_t x = 0;
    for (; static_cast<std::uint64_t>(x) < cache.budget / kTile; ++x) {
        insert_tile(cache, in_flight, {image, kTile, 0, {0, 0, x, 0}, 1});
    }
    for (auto _ : state) {
        insert_tile(cache, in_flight, {image, kTile, 0, {0, 0, x++, 0}, 1});
        cache.images_to_release.clear();
    }
    state.counters["tiles"] = static_cast<double>(cache.entries.size());
}
BENCHMARK(BM_InsertIntoFullBudget)->Unit(benchmark::kMicrosecond);

void BM_SnapshotToComplete(benchmark::State& state) {
    const auto width = static_cast<float>(bench::scaled(1400, 300)),
               height = static_cast<float>(bench::scaled(880, 200));
    Bench b(width, height);
    // Two snapshots over pasteboards of two greys: each new one changes every tile.
    const auto source = canvas::testing::template_page_source();
    auto darker = std::make_shared<layout::scene::TileSource>(*source);
    darker->pasteboard = {0xD0, 0xD0, 0xD2};
    const std::shared_ptr<const pool::TileRenderer> renderers[] = {
        std::make_shared<pool::SourceTileRenderer>(source),
        std::make_shared<pool::SourceTileRenderer>(darker)};
    auto canvas = b.page_canvas(renderers[0], 1);
    std::uint64_t generation = 1;
    std::size_t frames = 0;
    for (auto _ : state) {
        ++generation;
        frames += b.show(canvas, renderers[generation % 2], generation);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapshotToComplete)->Unit(benchmark::kMillisecond)->UseRealTime();

// A small change on the page, as a keystroke makes, at 150 %: each edit timed until the view shows it
// everywhere; the tiles drawn until then and until the canvas is idle again, per edit.
void BM_EditToComplete(benchmark::State& state) {
    const auto width = static_cast<float>(bench::scaled(1400, 300)),
               height = static_cast<float>(bench::scaled(880, 200));
    Bench b(width, height);
    const auto page = canvas::testing::template_page_source();
    auto edited = std::make_shared<layout::scene::TileSource>(*page);
    auto scene = std::make_shared<layout::scene::PageScene>(*page->pages.front().scene);
    layout::scene::PathNode mark;
    mark.path = {geometry::MoveTo{{100, 100}}, geometry::LineTo{{110, 100}}, geometry::LineTo{{110, 110}},
                 geometry::ClosePath{}};
    mark.fill = layout::scene::SolidPaint{};
    scene->nodes.push_back(std::move(mark));
    edited->pages.make_mut_front().scene = std::move(scene);
    const std::shared_ptr<const pool::TileRenderer> renderers[] = {
        std::make_shared<pool::SourceTileRenderer>(page), std::make_shared<pool::SourceTileRenderer>(edited)};
    auto canvas = b.page_canvas(renderers[0], 1.5);
    std::uint64_t generation = 1;
    const auto idle = [&] {
        for (;;) {
            b.app.run_until_idle();
            const bool complete = b.frame(canvas).complete;
            if (complete && canvas.read(b.app).in_flight.empty()) return;
            b.app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        }
    };
    idle();
    double to_complete = 0, to_idle = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t jobs = canvas.read(b.app).job_counter;
        ++generation;
        (void)b.show(canvas, renderers[(generation + 1) % 2], generation);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        to_complete += static_cast<double>(canvas.read(b.app).job_counter - jobs);
        idle();
        to_idle += static_cast<double>(canvas.read(b.app).job_counter - jobs);
    }
    state.counters["tiles_to_complete"] = benchmark::Counter(to_complete, benchmark::Counter::kAvgIterations);
    state.counters["tiles_to_idle"] = benchmark::Counter(to_idle, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditToComplete)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintOverlay(benchmark::State& state) {
    Bench b(1400, 880);
    CanvasOverlay overlay;
    const std::size_t edges = bench::scaled(1000, 10), squiggles = bench::scaled(500, 5),
                      marks = bench::scaled(2000, 20);
    for (std::size_t i = 0; i < edges; ++i) {
        const double x = static_cast<double>(i % 40) * 34, y = static_cast<double>(i / 40) * 34;
        overlay.frame_edges.push_back({geometry::Point{x, y}, {x + 30, y}, {x + 30, y + 30}, {x, y + 30}});
    }
    for (std::size_t i = 0; i < squiggles; ++i) {
        const double x = static_cast<double>(i % 10) * 130, y = 20 + static_cast<double>(i / 10) * 17;
        overlay.spelling_marks.push_back({{x, y}, {x + 60, y}});
    }
    for (std::size_t i = 0; i < marks; ++i) {
        const double x = static_cast<double>(i % 50) * 27, y = static_cast<double>(i / 50) * 21;
        overlay.hidden_characters.push_back({{{x, y}, {x, y + 14}}, static_cast<HiddenCharacterKind>(i % 4)});
    }
    Viewport viewport;
    viewport.view_width = 1400;
    viewport.view_height = 880;
    gui::Window& window = b.window();
    for (auto _ : state) {
        window.scene().clear();
        paint_canvas_overlay(overlay, 0, 0, viewport, window, b.app);
        benchmark::DoNotOptimize(window.scene().primitives.data());
    }
    state.counters["primitives"] = static_cast<double>(window.scene().primitives.size());
}
BENCHMARK(BM_PaintOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
