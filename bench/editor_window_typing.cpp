// Typing in the real editor window on the 1,100-page novel with the caret on page 250, on three novels in
// one story (3,300 pages) with the caret on page 1,500, and on a one-page document: the program's own
// launch step on an X server of its own, keys pressed through XTest at 20 a second (Return now and
// then, and enough letters to add lines), each timed from the press until the window shows a frame
// with the edit in it and every visible tile drawn anew. Resident memory before and after, two seconds
// after, the heap still in use, and the resident memory once the allocator gave its free pages back:
// growth in use is held by the program, the rest is only kept by the allocator. And where the window
// thread's time went, part by part, for the median keys, the slowest and the gaps between keys, and the
// slowest keys one by one, and how often each kept panel was built again during the keys.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_window.hpp"
#include "bench/fresh_home.hpp"
#include "bench/heap_use.hpp"
#include "bench/kept_renders.hpp"
#include "bench/key_parts.hpp"
#include "gui/cached.hpp"

namespace {

using namespace std::chrono_literals;
using bench::Clock;
using bench::percentile;
using bench::Program;

// Letters and spaces, Return every 40th key: the paragraph grows by a line about every 80 keys.
KeySym key_at(std::size_t i) {
    if (i % 40 == 39) return XK_Return;
    constexpr std::string_view text = "the quick brown fox jumps over a lazy dog ";
    const char c = text[i % text.size()];
    return c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
}

std::string key_name(KeySym key) {
    if (key == XK_Return) return "Return";
    if (key == XK_space) return "space";
    return XKeysymToString(key);
}

void BM_EditorWindowTyping(benchmark::State& state) {
    // What a case before this one freed is not counted as this one's.
    bench::give_back_free_pages();
    bench::FreshHome home{"typing"};
    Program program;
    std::string error;
    const std::size_t pages = bench::scaled(static_cast<std::size_t>(state.range(0)));
    const std::size_t caret_page = bench::scaled(static_cast<std::size_t>(state.range(1)), 0);
    if (!program.start(error) || !program.open_novel(pages, std::min(pages - 1, caret_page), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The thumbnails of the first pages and the rest of the layout fill up after the open; memory is
    // measured from when they are done. Some page may give no thumbnail: past the wait it starts anyway.
    (void)program.wait_for([&] { return program.settled(); }, 60s);
    const Program::Held held = program.held();
    const double tiles = double(program.tile_cache_bytes());
    const std::size_t keys = bench::scaled(500, 2);
    std::vector<double> latencies;
    std::vector<double> frames;  // drawn from each press until its frame showed
    double rss_before = 0;
    double rss_after = 0;
    double rss_idle = 0;
    double rss_trimmed = 0;
    double heap_before = 0;
    double heap_after = 0;
    bench::KeyParts parts;
    gui::CachedRenders renders;
    // Which kept panels were built again during the keys: setting the log builds each once, in a frame
    // drawn before them.
    program.edit([](auto&, gui::Window& w, auto& cx) {
        cx.app().set_global(gui::CachedRenders{});
        w.refresh();
    });
    program.run_until(Clock::now() + 200ms);
    for (auto _ : state) {
        program.edit(
            [](auto&, gui::Window&, auto& cx) { cx.app().template global<gui::CachedRenders>() = {}; });
        latencies.clear();
        frames.clear();
        parts.clear();
        rss_before = double(bench::status_bytes("VmRSS:"));
        heap_before = bench::heap_in_use();
        auto next = Clock::now();
        for (std::size_t i = 0; i < keys; ++i) {
            const std::uint64_t frames_before = program.frames();
            parts.pressed();
            const auto pressed = Clock::now();
            const auto latency = program.press(key_at(i));
            if (!latency) {
                state.SkipWithError("a key press never reached the window");
                return;
            }
            const double drawn = double(program.frames() - frames_before);
            parts.shown(*latency, std::chrono::duration<double, std::milli>(Clock::now() - pressed).count(),
                        key_name(key_at(i)), drawn);
            latencies.push_back(*latency);
            frames.push_back(drawn);
            next += 50ms;
            program.run_until(next);
        }
        rss_after = double(bench::status_bytes("VmRSS:"));
        program.edit([&](auto&, gui::Window&, auto& cx) {
            renders = std::exchange(cx.app().template global<gui::CachedRenders>(), {});
        });
        heap_after = bench::heap_in_use();
        // What a person sees once they stop: a second on the canvas gives back its spare tile buffers, and
        // the allocator's own thread the pages left idle.
        program.run_until(Clock::now() + 2s);
        rss_idle = double(bench::status_bytes("VmRSS:"));
        bench::give_back_free_pages();
        rss_trimmed = double(bench::status_bytes("VmRSS:"));
        state.SetIterationTime(percentile(latencies, 0.5) / 1000.0);
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    state.counters["frames_per_key"] = percentile(frames, 0.5);
    state.counters["rss_before_mb"] = rss_before / 1e6;
    state.counters["rss_growth_mb"] = (rss_after - rss_before) / 1e6;
    state.counters["rss_growth_idle_mb"] = (rss_idle - rss_before) / 1e6;
    state.counters["rss_growth_trimmed_mb"] = (rss_trimmed - rss_before) / 1e6;
    state.counters["heap_growth_mb"] = (heap_after - heap_before) / 1e6;
    // What the open document holds, before the keys.
    state.counters["heap_before_mb"] = heap_before / 1e6;
    state.counters["lines_mb"] = held.lines / 1e6;
    state.counters["glyphs_mb"] = held.glyphs / 1e6;
    state.counters["run_records_mb"] = held.run_records / 1e6;
    state.counters["spans_mb"] = held.spans / 1e6;
    state.counters["glyph_lists_mb"] = held.glyph_lists / 1e6;
    state.counters["lines_k"] = held.line_count / 1e3;
    state.counters["runs_k"] = held.run_count / 1e3;
    state.counters["glyphs_k"] = held.glyph_count / 1e3;
    state.counters["thumbnails_mb"] = held.thumbnails / 1e6;
    state.counters["tiles_mb"] = tiles / 1e6;
    // Where the window thread's time went: the keys in the middle by latency, the slowest 5 %.
    const bench::PartSpan median = parts.median_keys(), slowest = parts.slowest_keys(), gap = parts.gaps();
    for (std::size_t p = 0; p <= bench::kParts; ++p) {
        state.counters["key_" + bench::KeyParts::name(p) + "_ms"] = median.ms[p];
        state.counters["slow_" + bench::KeyParts::name(p) + "_ms"] = slowest.ms[p];
        state.counters["gap_" + bench::KeyParts::name(p) + "_ms"] = gap.ms[p];
    }
    state.counters["key_faults"] = median.faults;
    state.counters["slow_faults"] = slowest.faults;
    parts.print(std::to_string(pages) + " pages");
    parts.print_slowest(std::to_string(pages) + " pages");
    bench::print_renders(std::to_string(pages) + " pages", renders, keys);
}
// Pages, and the page of the caret (counted from 0).
BENCHMARK(BM_EditorWindowTyping)
    ->ArgNames({"pages", "caret_page"})
    ->Args({1100, 249})
    ->Args({3300, 1499})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
