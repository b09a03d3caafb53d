// Moving about the 1,100-page novel in the real editor window, laid out to its end first: a rectangle on
// page 250 dragged 200 pointer steps (each step until the window shows it), Add Page after page 250 (until
// its frame), Page Down held at 30 a second for 60 pages (how many pages the shown page trails the
// presses by) and Go to page 250 from page 1 (until the page is drawn). Median, 99th percentile, max.
// And the memory a session of these keeps: resident before and after typing, Page Down ×60, Go to page
// 250, a drag, Add Page and Page Up, the peak, the heap in use, and what the canvas's tiles and the
// strip's thumbnails hold at the end.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_window.hpp"
#include "bench/fresh_home.hpp"
#include "bench/heap_use.hpp"
#include "bench/novel_window.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/document_tab.hpp"

namespace {

using namespace std::chrono_literals;
using bench::Clock;
using bench::percentile;
using bench::Program;
using Editor = Program::Editor;
using EditorContext = Program::EditorContext;
using bench::kRectangleBounds;
using bench::open_on;
using bench::page_250;
using bench::placement_of;
using bench::report;

void BM_EditorWindowDrag(benchmark::State& state) {
    bench::FreshHome home{"drag"};
    Program program;
    const std::size_t page = page_250();
    if (!open_on(state, program, page)) return;
    const auto placement = placement_of(program, page);
    if (!placement) {
        state.SkipWithError("the page has no place");
        return;
    }
    const geometry::Point grip{placement->x + (kRectangleBounds.x0 + kRectangleBounds.x1) / 2,
                               placement->y + (kRectangleBounds.y0 + kRectangleBounds.y1) / 2};
    const std::size_t steps = bench::scaled(200, 2);
    std::vector<double> latencies;
    for (auto _ : state) {
        // Out and back, so the rectangle stays on its page.
        auto steps_shown = bench::drag_out_and_back(program, grip, steps);
        if (!steps_shown) return state.SkipWithError("a drag step never reached the window");
        latencies = std::move(*steps_shown);
        program.run_until(Clock::now() + 100ms);
        state.SetIterationTime(percentile(latencies, 0.5) / 1000.0);
    }
    report(state, latencies);
}
BENCHMARK(BM_EditorWindowDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowAddPage(benchmark::State& state) {
    bench::FreshHome home{"add-page"};
    Program program;
    if (!open_on(state, program, page_250())) return;
    const std::size_t adds = bench::scaled(10, 2);
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (std::size_t i = 0; i < adds; ++i) {
            // Each time after page 250 again, with the rest of the layout finished between.
            program.edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
                if (e.services && e.services->show_page) e.services->show_page(e, page_250(), false, w, cx);
            });
            if (!program.wait_for([&] { return program.laid_out() && program.shown(); }, 120s)) {
                state.SkipWithError("the layout never finished");
                return;
            }
            const std::size_t before = program.page_count();
            const std::uint64_t generation = program.canvas_generation();
            const auto start = Clock::now();
            program.send_key(XK_p, {XK_Control_L, XK_Shift_L});
            if (!program.wait_frame_after(generation, 10s) || program.page_count() <= before) {
                state.SkipWithError("the page was never added");
                return;
            }
            latencies.push_back(program.until_presented(start));
        }
        state.SetIterationTime(percentile(latencies, 0.5) / 1000.0);
    }
    report(state, latencies);
}
BENCHMARK(BM_EditorWindowAddPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowPageDown(benchmark::State& state) {
    bench::FreshHome home{"page-down"};
    Program program;
    if (!open_on(state, program, 0)) return;
    // Page Down turns pages on the canvas, not at a text caret: Escape ends the text editing first.
    program.send_key(XK_Escape);
    if (!program.wait_for([&] { return program.read([](const Editor& e) { return !e.current()->caret; }); },
                          10s)) {
        state.SkipWithError("the text editing never ended");
        return;
    }
    const std::size_t presses = std::min(bench::scaled(60, 2), program.page_count() - 1);
    std::vector<double> behind;
    for (auto _ : state) {
        behind.clear();
        std::size_t shown = program.page_in_view().value_or(0);
        const std::size_t first = shown;
        auto next = Clock::now();
        for (std::size_t i = 1; i <= presses; ++i) {
            program.send_key(XK_Next);
            next += 33ms;
            // The pages the shown page trails the presses by, at its worst before the next press.
            double worst = 0;
            program.run_until(next, [&] {
                if (program.complete())
                    if (const auto page = program.page_in_view()) shown = *page;
                worst = std::max(worst, double(first + i) - double(shown));
            });
            behind.push_back(worst);
        }
        // Settled: the last press shows its page.
        if (!program.wait_for([&] { return program.shown() && program.page_in_view() == first + presses; },
                              10s)) {
            state.SkipWithError("the last page never showed");
            return;
        }
        state.SetIterationTime(percentile(behind, 1.0) / 1000.0);
    }
    report(state, behind, "pages_behind");
}
BENCHMARK(BM_EditorWindowPageDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowGoToPage(benchmark::State& state) {
    bench::FreshHome home{"go-to-page"};
    Program program;
    if (!open_on(state, program, 0)) return;
    const std::size_t goes = bench::scaled(10, 2);
    const std::size_t target = page_250();
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (std::size_t i = 0; i < goes; ++i) {
            program.edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
                if (e.services && e.services->show_page) e.services->show_page(e, 0, false, w, cx);
            });
            if (!program.wait_for([&] { return program.shown() && program.page_in_view() == 0; }, 10s)) {
                state.SkipWithError("page 1 never showed");
                return;
            }
            const std::size_t count = program.page_count();
            const auto start = Clock::now();
            // What the Go to page sheet's button runs, with the page number typed.
            program.edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
                const double number[] = {double(target + 1)};
                quirel_app::editor::commands::go_to_page_number(e, number, count, w, cx);
            });
            if (!program.wait_for([&] { return program.shown() && program.page_in_view() == target; }, 10s)) {
                state.SkipWithError("the page never showed");
                return;
            }
            latencies.push_back(program.until_presented(start));
        }
        state.SetIterationTime(percentile(latencies, 0.5) / 1000.0);
    }
    report(state, latencies);
}
BENCHMARK(BM_EditorWindowGoToPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Presses `key` `count` times, 30 a second, and waits until the window shows where they led.
bool page_keys(Program& program, KeySym key, std::size_t count) {
    auto next = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        program.send_key(key);
        next += 33ms;
        program.run_until(next);
    }
    return program.wait_for([&] { return program.shown(); }, 20s);
}

// The rectangle on page 250 dragged out and back by 2 px steps, 300 px in all.
bool drag_rectangle(Program& program) {
    const auto placement = placement_of(program, page_250());
    if (!placement) return false;
    const geometry::Point grip{placement->x + (kRectangleBounds.x0 + kRectangleBounds.x1) / 2,
                               placement->y + (kRectangleBounds.y0 + kRectangleBounds.y1) / 2};
    const bool reached = bench::drag_out_and_back(program, grip, 150).has_value();
    return reached && program.wait_for([&] { return program.shown(); }, 10s);
}

void BM_EditorWindowNavigationMemory(benchmark::State& state) {
    bench::FreshHome home{"navigation-memory"};
    Program program;
    if (!open_on(state, program, 0, page_250())) return;
    (void)program.wait_for([&] { return program.settled(); }, 60s);
    double rss_before = 0;
    double rss_after = 0;
    double rss_trimmed = 0;
    double heap_before = 0;
    double heap_after = 0;
    const auto idle = [&] { program.run_until(Clock::now() + 2s); };
    for (auto _ : state) {
        // Typing first, as a person does before moving about.
        constexpr std::string_view text = "the quick brown fox jumps over a lazy dog ";
        for (std::size_t i = 0; i < bench::scaled(200, 2); ++i) {
            const char c = text[i % text.size()];
            if (!program.press(c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str()))) {
                state.SkipWithError("a key press never reached the window");
                return;
            }
            program.run_until(Clock::now() + 26ms);
        }
        (void)program.wait_for([&] { return program.settled(); }, 60s);
        idle();
        rss_before = double(bench::status_bytes("VmRSS:"));
        heap_before = bench::heap_in_use();

        program.send_key(XK_Escape);
        if (!program.wait_for(
                [&] { return program.read([](const Editor& e) { return !e.current()->caret; }); }, 10s))
            return state.SkipWithError("the text editing never ended");
        const std::size_t pages = std::min(bench::scaled(60, 2), program.page_count() - 1);
        if (!page_keys(program, XK_Next, pages))
            return state.SkipWithError("Page Down never showed its page");
        const std::size_t target = page_250();
        const std::size_t count = program.page_count();
        program.edit([&](Editor& e, gui::Window& w, EditorContext& cx) {
            const double number[] = {double(target + 1)};
            quirel_app::editor::commands::go_to_page_number(e, number, count, w, cx);
        });
        if (!program.wait_for([&] { return program.shown() && program.page_in_view() == target; }, 10s))
            return state.SkipWithError("Go to page never showed the page");
        if (!drag_rectangle(program)) return state.SkipWithError("the drag never reached the window");
        const std::uint64_t generation = program.canvas_generation();
        program.send_key(XK_p, {XK_Control_L, XK_Shift_L});
        if (!(program.wait_frame_after(generation, 10s) && program.page_count() > count))
            return state.SkipWithError("the page was never added");
        if (!page_keys(program, XK_Prior, 1)) return state.SkipWithError("Page Up never showed its page");
        (void)program.wait_for([&] { return program.settled(); }, 60s);
        idle();
        rss_after = double(bench::status_bytes("VmRSS:"));
        heap_after = bench::heap_in_use();
        bench::give_back_free_pages();
        rss_trimmed = double(bench::status_bytes("VmRSS:"));
        state.SetIterationTime(1.0);
    }
    state.counters["rss_before_mb"] = rss_before / 1e6;
    state.counters["rss_after_mb"] = rss_after / 1e6;
    state.counters["rss_growth_mb"] = (rss_after - rss_before) / 1e6;
    state.counters["rss_growth_trimmed_mb"] = (rss_trimmed - rss_before) / 1e6;
    state.counters["rss_peak_mb"] = double(bench::status_bytes("VmHWM:")) / 1e6;
    state.counters["heap_growth_mb"] = (heap_after - heap_before) / 1e6;
    state.counters["tiles_mb"] = double(program.tile_cache_bytes()) / 1e6;
    state.counters["thumbnails"] = double(
        program.read([](const Editor& e) { return e.current() ? e.current()->thumbnails.size() : 0; }));
}
BENCHMARK(BM_EditorWindowNavigationMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
