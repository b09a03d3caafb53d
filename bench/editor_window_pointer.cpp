// Frames the pointer and the moving keys ask for in the real editor window, on the 1,100-page novel laid
// out to its end, on page 250: the wheel 200 notches down and back up, a text selection dragged 300
// pointer steps from a paragraph down across the page and onto the next, Ctrl+= and Ctrl+- ten times
// each, twice, and Fit Page, Page Down 50 times, the page's text frame selected and dragged
// 100 steps, and the caret moved with the arrows 200 times and Shift+Down 100 times. Each is timed from the
// event until the window shows a frame of what it led to with every visible tile drawn (a zoom also to its
// first frame); median, 95th and 99th percentile, longest, and the resident memory before and after.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_window.hpp"
#include "bench/fresh_home.hpp"
#include "bench/kept_renders.hpp"
#include "bench/key_parts.hpp"
#include "bench/novel_window.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"

namespace bench {
namespace {

using Editor = Program::Editor;
using EditorContext = Program::EditorContext;

// Latencies of one kind of event, named for the counters.
struct Series {
    std::string name;
    std::vector<double> ms = {};
};

void report(benchmark::State& state, const std::vector<Series>& all, double rss_before, double rss_after) {
    for (const Series& s : all) bench::report(state, s.ms, "ms", s.name + "_");
    state.counters["rss_before_mb"] = rss_before / 1e6;
    state.counters["rss_growth_mb"] = (rss_after - rss_before) / 1e6;
    state.SetIterationTime(all.empty() ? 0.0 : percentile(all.front().ms, 0.5) / 1000.0);
}

double resident() {
    return double(status_bytes("VmRSS:"));
}

// The page of the caret's frame and the frame's bounds on it.
struct CaretFrame {
    layout::model::Id id = 0;
    layout::model::Rect bounds;
};
std::optional<CaretFrame> caret_frame(Program& program, std::size_t page) {
    return program.read([&](const Editor& e) -> std::optional<CaretFrame> {
        const auto* tab = e.current();
        if (!tab || !tab->caret || !tab->caret->frame) return std::nullopt;
        const auto& pages = tab->history().current_state().layout.pages;
        if (page >= pages.size()) return std::nullopt;
        for (const auto& item : *pages[page].items)
            if (item.id == *tab->caret->frame) return CaretFrame{item.id, item.bounds};
        return std::nullopt;
    });
}

// The novel open on page 250 with the pointer over the middle of the page.
bool open_with_pointer(benchmark::State& state, Program& program) {
    if (!open_on(state, program, page_250())) return false;
    const auto placement = placement_of(program, page_250());
    if (!placement) {
        state.SkipWithError("the page has no place");
        return false;
    }
    program.pointer_to({placement->x + placement->width / 2, placement->y + placement->height / 2});
    program.run_until(Clock::now() + 100ms);
    return true;
}

// Which kept panels a series builds again: setting the log builds each once, in a frame drawn first.
void log_renders(Program& program) {
    program.edit([](Editor&, gui::Window& w, EditorContext& cx) {
        cx.app().set_global(gui::CachedRenders{});
        w.refresh();
    });
    program.run_until(Clock::now() + 200ms);
    program.edit(
        [](Editor&, gui::Window&, EditorContext& cx) { cx.app().global<gui::CachedRenders>() = {}; });
}

void print_logged_renders(Program& program, const std::string& title, std::size_t events) {
    program.edit([&](Editor&, gui::Window&, EditorContext& cx) {
        print_renders(title, std::exchange(cx.app().global<gui::CachedRenders>(), {}), events);
    });
}

// Sends `count` events by `send(i)`, each after the last one's frame showed, at most one per `pace`;
// each until `led` holds. False after skipping the benchmark when one never showed.
bool each_shown(benchmark::State& state, Program& program, Series& series, std::size_t count,
                const std::function<void(std::size_t)>& send,
                const std::function<std::function<bool()>()>& led, Clock::duration pace = 0ms,
                std::vector<double>* first = nullptr) {
    KeyParts parts;
    for (std::size_t i = 0; i < count; ++i) {
        const auto next = Clock::now() + pace;
        double first_ms = 0;
        parts.pressed();
        const std::uint64_t frames = program.frames();
        const auto pressed = Clock::now();
        const auto latency = program.until_shown([&] { send(i); }, led(), 10s, first ? &first_ms : nullptr);
        if (!latency) {
            state.SkipWithError((series.name + ": an event never showed").c_str());
            return false;
        }
        parts.shown(*latency, std::chrono::duration<double, std::milli>(Clock::now() - pressed).count(),
                    series.name, double(program.frames() - frames));
        series.ms.push_back(*latency);
        if (first) first->push_back(first_ms);
        program.run_until(next);
    }
    // Where the window thread's time went, printed for a count of events worth ranking.
    if (count > 1) {
        parts.print(series.name);
        parts.print_slowest(series.name);
    }
    return true;
}

std::function<std::function<bool()>()> view_moves(Program& program) {
    return [&program] {
        const canvas::Viewport before = program.viewport();
        return [&program, before] {
            const canvas::Viewport now = program.viewport();
            return now.pan_x != before.pan_x || now.pan_y != before.pan_y || now.zoom != before.zoom;
        };
    };
}

std::function<std::function<bool()>()> caret_or_view_moves(Program& program) {
    return [&program, view = view_moves(program)] {
        const auto before = program.caret();
        auto moved = view();
        return [&program, before, moved] { return program.caret() != before || moved(); };
    };
}

void BM_EditorWindowWheel(benchmark::State& state) {
    FreshHome home{"wheel"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    const std::size_t notches = scaled(200, 2);
    Series down{"down"}, up{"up"};
    double rss_before = 0, rss_after = 0;
    for (auto _ : state) {
        rss_before = resident();
        if (!each_shown(
                state, program, down, notches, [&](std::size_t) { program.wheel(true); },
                view_moves(program)) ||
            !each_shown(
                state, program, up, notches, [&](std::size_t) { program.wheel(false); }, view_moves(program)))
            return;
        rss_after = resident();
    }
    report(state, {down, up}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowWheel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowSelectText(benchmark::State& state) {
    FreshHome home{"select-text"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    const std::size_t page = page_250();
    const auto frame = caret_frame(program, page);
    const auto placement = placement_of(program, page);
    const auto next_page = placement_of(program, page + 1);
    if (!frame || !placement || !next_page) {
        state.SkipWithError("no text frame on the page and the next");
        return;
    }
    // From a paragraph near the top of the frame to the second paragraph of the next page.
    const geometry::Point from{placement->x + frame->bounds.x0 + 60, placement->y + frame->bounds.y0 + 40};
    const geometry::Point to{next_page->x + frame->bounds.x0 + 60, next_page->y + frame->bounds.y0 + 80};
    const std::size_t steps = scaled(300, 2);
    Series moves{"move"};
    double rss_before = 0, rss_after = 0;
    std::size_t without_frame = 0;
    log_renders(program);
    for (auto _ : state) {
        rss_before = resident();
        program.pointer_to(from);
        program.run_until(Clock::now() + 50ms);
        program.button(true);
        program.run_until(Clock::now() + 50ms);
        for (std::size_t i = 1; i <= steps; ++i) {
            const double t = double(i) / double(steps);
            const geometry::Point at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            // A step within a line may change nothing the window shows.
            const auto latency =
                program.until_shown([&] { program.pointer_to(at); }, caret_or_view_moves(program)(), 300ms);
            if (latency)
                moves.ms.push_back(*latency);
            else
                ++without_frame;
        }
        program.button(false);
        (void)program.wait_for([&] { return program.shown(); }, 10s);
        rss_after = resident();
        print_logged_renders(program, "selection drag", steps);
    }
    state.counters["steps_without_frame"] = double(without_frame);
    report(state, {moves}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowSelectText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowZoom(benchmark::State& state) {
    FreshHome home{"zoom"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    const auto settled_zoom = [&program] {
        const double before = program.viewport().zoom;
        return std::function<bool()>([&program, before] {
            const canvas::Viewport now = program.viewport();
            return now.zoom != before && !now.animation;
        });
    };
    Series zoom{"zoom"}, first{"zoom_first"}, fit{"fit"};
    double rss_before = 0, rss_after = 0;
    for (auto _ : state) {
        rss_before = resident();
        for (int round = 0; round < 2; ++round)
            for (KeySym key : {XK_equal, XK_minus})
                if (!each_shown(
                        state, program, zoom, 10, [&](std::size_t) { program.send_key(key, {XK_Control_L}); },
                        settled_zoom, 0ms, &first.ms))
                    return;
        for (int i = 0; i < 5; ++i) {
            Series in{"in"};
            if (!each_shown(
                    state, program, in, 1, [&](std::size_t) { program.send_key(XK_equal, {XK_Control_L}); },
                    settled_zoom) ||
                !each_shown(
                    state, program, fit, 1, [&](std::size_t) { program.send_key(XK_0, {XK_Control_L}); },
                    settled_zoom))
                return;
        }
        rss_after = resident();
    }
    report(state, {zoom, first, fit}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowZoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowTextPageDown(benchmark::State& state) {
    FreshHome home{"text-page-down"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    // Page Down turns pages on the canvas, not at a text caret: Escape ends the text editing first.
    program.send_key(XK_Escape);
    if (!program.wait_for([&] { return !program.caret() && program.shown(); }, 10s)) {
        state.SkipWithError("the text editing never ended");
        return;
    }
    Series presses{"page_down"};
    double rss_before = 0, rss_after = 0;
    for (auto _ : state) {
        rss_before = resident();
        if (!each_shown(
                state, program, presses, scaled(50, 2), [&](std::size_t) { program.send_key(XK_Next); },
                caret_or_view_moves(program), 50ms))
            return;
        rss_after = resident();
    }
    report(state, {presses}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowTextPageDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowFrameDrag(benchmark::State& state) {
    FreshHome home{"frame-drag"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    const std::size_t page = page_250();
    const auto frame = caret_frame(program, page);
    const auto placement = placement_of(program, page);
    if (!frame || !placement) {
        state.SkipWithError("no text frame on the page");
        return;
    }
    program.send_key(XK_Escape);
    program.edit([&](Editor& e, gui::Window&, EditorContext& cx) {
        quirel_app::editor::set_selection(e, {frame->id}, cx);
    });
    if (!program.wait_for([&] { return program.shown(); }, 10s)) {
        state.SkipWithError("the selection never showed");
        return;
    }
    const geometry::Point grip{placement->x + (frame->bounds.x0 + frame->bounds.x1) / 2,
                               placement->y + (frame->bounds.y0 + frame->bounds.y1) / 2};
    const std::size_t steps = scaled(100, 2);
    Series moves{"drag"};
    double rss_before = 0, rss_after = 0;
    log_renders(program);
    for (auto _ : state) {
        rss_before = resident();
        auto steps_shown = drag_out_and_back(program, grip, steps);
        if (!steps_shown) return state.SkipWithError("a drag step never reached the window");
        moves.ms = std::move(*steps_shown);
        (void)program.wait_for([&] { return program.shown(); }, 10s);
        rss_after = resident();
        print_logged_renders(program, "frame drag", steps);
    }
    report(state, {moves}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowFrameDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorWindowCaretKeys(benchmark::State& state) {
    FreshHome home{"caret-keys"};
    Program program;
    if (!open_with_pointer(state, program)) return;
    const std::size_t count = scaled(100, 2);
    Series down{"down"}, right{"right"}, shift_down{"shift_down"};
    double rss_before = 0, rss_after = 0;
    const auto moves = caret_or_view_moves(program);
    for (auto _ : state) {
        rss_before = resident();
        if (!each_shown(
                state, program, down, count, [&](std::size_t) { program.send_key(XK_Down); }, moves, 50ms) ||
            !each_shown(
                state, program, right, count, [&](std::size_t) { program.send_key(XK_Right); }, moves,
                50ms) ||
            !each_shown(
                state, program, shift_down, count,
                [&](std::size_t) { program.send_key(XK_Down, {XK_Shift_L}); }, moves, 50ms))
            return;
        rss_after = resident();
    }
    report(state, {down, right, shift_down}, rss_before, rss_after);
}
BENCHMARK(BM_EditorWindowCaretKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace bench
