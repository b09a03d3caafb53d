#pragma once

// The 1,100-page novel open in the real editor window, laid out to its end, with a rectangle on a page:
// shared by the window benchmarks that move about it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_window.hpp"
#include "quirel_app/editor/document_tab.hpp"

namespace bench {

inline constexpr layout::model::Id kRectangle = 1;
inline constexpr layout::model::Rect kRectangleBounds{20, 20, 120, 60};

// Median, 95th and 99th percentile and longest of `values` as the benchmark's counters, their names after
// `prefix`.
inline void report(benchmark::State& state, const std::vector<double>& values, const char* unit = "ms",
                   const std::string& prefix = "") {
    state.counters[prefix + "median_" + unit] = percentile(values, 0.5);
    state.counters[prefix + "p95_" + unit] = percentile(values, 0.95);
    state.counters[prefix + "p99_" + unit] = percentile(values, 0.99);
    state.counters[prefix + "max_" + unit] = percentile(values, 1.0);
}

// The program with the novel open on `page`, a rectangle there or on `rectangle_page`, every page laid
// out; false after skipping the benchmark with the reason when it could not be.
inline bool open_on(benchmark::State& state, Program& program, std::size_t page,
                    std::optional<std::size_t> rectangle_page = std::nullopt) {
    const std::size_t pages = scaled(1100, 3);
    const auto with_rectangle = [on = rectangle_page.value_or(page)](layout::model::Document& novel) {
        layout::model::Item rectangle;
        rectangle.id = kRectangle;
        rectangle.kind = layout::model::Shape{layout::model::Rectangle{}};
        rectangle.bounds = kRectangleBounds;
        novel.pages.make_mut(on).items.make_mut().push_back(rectangle);
    };
    std::string error;
    if (program.start(error) && program.open_novel(pages, std::min(page, pages - 1), error, with_rectangle) &&
        !program.wait_for([&] { return program.laid_out() && program.shown(); }, 300s))
        error = "the novel was never laid out";
    if (error.empty()) return true;
    state.SkipWithError(error.c_str());
    return false;
}

inline std::size_t page_250() {
    return std::min(scaled(1100, 3) - 1, scaled(249, 1));
}

inline std::optional<layout::scene::PagePlacement> placement_of(Program& program, std::size_t page) {
    return program.read([&](const Program::Editor& e) -> std::optional<layout::scene::PagePlacement> {
        const auto* tab = e.current();
        if (!tab || !tab->layout_cache) return std::nullopt;
        for (const auto& p : tab->layout_cache->placements)
            if (p.page_index == page) return p;
        return std::nullopt;
    });
}

// Presses at `grip` and drags out and back by 2 px steps past the press's slop, `steps` in all, each until
// the window shows a new snapshot, then releases: each step's milliseconds, none when one never showed.
inline std::optional<std::vector<double>> drag_out_and_back(Program& program, geometry::Point grip,
                                                            std::size_t steps) {
    program.pointer_to(grip);
    program.run_until(Clock::now() + 50ms);
    program.button(true);
    program.run_until(Clock::now() + 50ms);
    std::vector<double> latencies;
    for (std::size_t i = 1; i <= steps; ++i) {
        const double offset = 4.0 + double(i <= steps / 2 ? i : steps - i) * 2.0;
        const auto latency = program.drag_to({grip.x + offset, grip.y + offset / 2});
        if (!latency) break;
        latencies.push_back(*latency);
    }
    program.button(false);
    if (latencies.size() < steps) return std::nullopt;
    return latencies;
}

}  // namespace bench
