// Opening the novel's DOCX from the command line in the real window: the program's own launch step on
// an X server of its own with the file named, timed from the launch until the window's first frame,
// until the first frame showing the novel's first page with every visible tile drawn, and until every
// page is laid out. Frames drawn while the file was read count too: the window shows progress meanwhile.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "bench/editor_window.hpp"
#include "bench/fresh_home.hpp"
#include "bench/novel_docx.hpp"

namespace {

using namespace std::chrono_literals;
using bench::Clock;
using bench::Program;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_EditorWindowOpenNovel(benchmark::State& state) {
    bench::FreshHome home{"open"};
    const std::filesystem::path docx = bench::write_novel_docx(home.root);
    if (docx.empty()) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    double first_frame = 0;
    double first_page = 0;
    double laid_out = 0;
    double frames_before_page = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        Program program;
        std::string error;
        if (!program.start(error, {docx})) {
            state.SkipWithError(error.c_str());
            return;
        }
        first_frame = ms_since(program.launched());
        const std::uint64_t frames = program.frames();
        const std::uint64_t generation = program.canvas_generation();
        if (!program.wait_for(
                [&] {
                    return program.tabs() > 0 && program.canvas_generation() > generation &&
                           program.shown() && program.page_in_view() == 0;
                },
                120s)) {
            state.SkipWithError("the first page never showed");
            return;
        }
        first_page = ms_since(program.launched());
        frames_before_page = double(program.frames() - frames);
        if (!program.wait_for([&] { return program.laid_out(); }, 300s)) {
            state.SkipWithError("the novel was never laid out");
            return;
        }
        laid_out = ms_since(program.launched());
        pages = program.page_count();
        state.SetIterationTime(first_page / 1000.0);
    }
    state.counters["first_frame_ms"] = first_frame;
    state.counters["first_page_ms"] = first_page;
    state.counters["laid_out_ms"] = laid_out;
    state.counters["frames_before_page"] = frames_before_page;
    state.counters["pages"] = double(pages);
}
// One program start a run; --benchmark_repetitions gives more.
BENCHMARK(BM_EditorWindowOpenNovel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
