// A frame of 2,000 elements in a 1400x880 window: layout, prepaint, paint and rasterising.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/bench_main.hpp"
#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui/layout_engine.hpp"
#include "gui/shrink_picture.hpp"
#include "gui/text.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"

namespace {

using namespace gui;

struct Grid {
    std::size_t elements;
    std::size_t marked = SIZE_MAX;  // the cell drawn in another colour
    AnyElement render(Window&, Context<Grid>&) {
        // Rows of cells; every fourth cell carries a label, every cell a fill, radius and border.
        constexpr std::size_t per_row = 25;
        std::vector<AnyElement> rows;
        std::size_t made = 0;
        for (std::size_t r = 0; made < elements; ++r) {
            std::vector<AnyElement> cells;
            ++made;  // the row itself
            for (std::size_t c = 0; c < per_row && made < elements; ++c, ++made) {
                auto cell = div()
                                .id(static_cast<std::int64_t>(r * per_row + c))
                                .grow()
                                .basis(px(0))
                                .h(px(18))
                                .rounded(3)
                                .border(1)
                                .border_color(rgba(0x00000022))
                                .bg(r * per_row + c == marked ? rgb(0xffd080)
                                    : c % 2                   ? rgb(0xffffff)
                                                              : rgb(0xeef0f4))
                                .hover(style().bg(rgb(0xdde4ff)));
                if (c % 4 == 0) std::move(cell).child_text("Cell");
                cells.push_back(std::move(cell).into_element());
            }
            rows.push_back(div().flex_row().gap(px(2)).children(std::move(cells)).into_element());
        }
        return div()
            .size_full()
            .flex_col()
            .gap(px(2))
            .p(px(4))
            .text_size(px(11))
            .overflow_y_scroll()
            .id("grid")
            .children(std::move(rows))
            .into_element();
    }
};

std::shared_ptr<TextSystem> bench_fonts() {
    static auto system = headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    return system;
}

void BM_full_frame(benchmark::State& state) {
    const std::size_t elements = bench::scaled(2000, 20);
    AppOptions options;
    options.clock = std::make_shared<FakeClock>();
    options.text_system = bench_fonts();
    App app(options);
    auto grid = app.new_entity<Grid>([&](Context<Grid>&) { return Grid{elements}; });
    WindowOptions window_options;
    window_options.size = {1400, 880};
    const WindowId id = app.open_window(window_options, [&](Window&, App&) { return AnyView(grid); });
    app.run_until_idle();
    Window& window = *app.window(id);
    for (auto _ : state) {
        window.refresh();
        app.draw_windows();
        benchmark::DoNotOptimize(window.surface());
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_full_frame)->Unit(benchmark::kMillisecond);

// The same window where each frame one cell changes colour, as a key changes a little of a window.
void BM_one_cell_changed(benchmark::State& state) {
    const std::size_t elements = bench::scaled(2000, 20);
    AppOptions options;
    options.clock = std::make_shared<FakeClock>();
    options.text_system = bench_fonts();
    App app(options);
    auto grid = app.new_entity<Grid>([&](Context<Grid>&) { return Grid{elements}; });
    WindowOptions window_options;
    window_options.size = {1400, 880};
    const WindowId id = app.open_window(window_options, [&](Window&, App&) { return AnyView(grid); });
    app.run_until_idle();
    Window& window = *app.window(id);
    std::size_t frame = 0;
    for (auto _ : state) {
        grid.update(app, [&](Grid& g, Context<Grid>&) { g.marked = (frame++ * 37) % elements; });
        window.refresh();
        app.draw_windows();
        benchmark::DoNotOptimize(window.surface());
    }
}
BENCHMARK(BM_one_cell_changed)->Unit(benchmark::kMillisecond);

void BM_layout_only(benchmark::State& state) {
    const std::size_t elements = bench::scaled(2000, 20);
    for (auto _ : state) {
        LayoutEngine engine;
        std::vector<LayoutId> rows;
        std::size_t made = 0;
        while (made < elements) {
            std::vector<LayoutId> cells;
            ++made;
            for (int c = 0; c < 25 && made < elements; ++c, ++made) {
                LayoutStyle cell;
                cell.grow = 1;
                cell.basis = px(0);
                cell.height = px(18);
                cells.push_back(engine.add(cell, {}));
            }
            LayoutStyle row;
            row.column_gap = px(2);
            rows.push_back(engine.add(row, cells));
        }
        LayoutStyle root;
        root.direction = FlexDirection::Column;
        root.row_gap = px(2);
        const LayoutId id = engine.add(root, rows);
        engine.compute(id, {1400, 880}, 16);
        benchmark::DoNotOptimize(engine.bounds(id));
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_layout_only)->Unit(benchmark::kMillisecond);

// A canvas tile drawn anew after an edit, shrunk to its place between two zoom levels (512 to 350
// pixels, as at the editor's fitted zoom), which the frame that shows it waits for.
void BM_shrink_tile(benchmark::State& state) {
    Image tile{512, 512, std::vector<std::uint32_t>(512 * 512)};
    for (std::size_t i = 0; i < tile.pixels.size(); ++i)
        tile.pixels[i] = (i / 7) % 3 ? 0xffffffffu : 0xff202020u;  // text-like dark runs on paper
    std::vector<std::uint32_t> out;
    ShrinkScratch scratch;
    for (auto _ : state) {
        shrink_picture(tile, {350, 351}, {2, 2}, 354, 355, out, scratch);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_shrink_tile)->Unit(benchmark::kMillisecond);

// The same tile filtered in bands of 48 rows, as a frame filters the tiles an edit drew again side by side.
void BM_shrink_tile_in_bands(benchmark::State& state) {
    Image tile{512, 512, std::vector<std::uint32_t>(512 * 512)};
    for (std::size_t i = 0; i < tile.pixels.size(); ++i)
        tile.pixels[i] = (i / 7) % 3 ? 0xffffffffu : 0xff202020u;
    std::vector<std::uint32_t> out(354 * 355);
    ShrinkScratch scratch;
    for (auto _ : state) {
        const ShrinkPlan plan = shrink_plan(tile, {350, 351}, {2, 2}, 354, 355, 0, 355);
        for (int y = 0; y < 355; y += 48)
            shrink_picture_band(tile, plan, y, std::min(y + 48, 355), out, scratch);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_shrink_tile_in_bands)->Unit(benchmark::kMillisecond);

}  // namespace
