// Story composition of the benchmark novel threaded through A4 pages: composing from empty caches (on one
// core and on all), and recomposing after a one-character edit in a paragraph near the middle (page 500 of
// 1,100).

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/novel_document.hpp"
#include "layout/compose/compose_story.hpp"
#include "layout/compose/paragraph_preparation.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace {

using namespace layout;

constexpr model::Id kStory = bench::kNovelStory;

struct Fixture {
    model::Document document;
    std::unique_ptr<compose::LayoutContext> context;
    std::size_t pages = 0;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        out.pages = bench::scaled(1100, 3);
        out.document = bench::novel_document(out.pages);
        out.context = std::make_unique<compose::LayoutContext>(text_engine::scan_system_fonts());
        return out;
    }();
    return f;
}

// Resident memory of the process in MB, from /proc/self/statm.
double resident_mb() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0.0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    if (read != 2) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// What the composed lines hold in glyphs and cluster spans, in MB.
double line_content_mb(const compose::ComposedStory& composed) {
    std::size_t bytes = 0;
    for (const auto& story_line : composed.lines) {
        const auto& line = story_line.line;
        bytes += line.clusters.capacity() * sizeof(text_engine::ClusterSpan);
        for (const auto& run : line.glyph_runs)
            bytes += run.glyphs.capacity() * sizeof(text_engine::PlacedGlyph);
    }
    return static_cast<double>(bytes) / 1e6;
}

compose::ComposedStory compose_once(Fixture& f, const model::Document& document) {
    const model::Story* story = model::find_story(document, kStory);
    return compose::compose_story(*f.context, document, compose::CompositionJob{}, kStory, std::nullopt,
                                  compose::story_chain_frames(document, *story));
}

void compose_from_nothing(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t lines = 0;
    bool overset = false;
    double resident = 0.0;
    double content = 0.0;
    for (auto _ : state) {
        f.context->stories.clear();
        f.context->hyphenation.clear();
        f.context->fonts.word_shapes.clear();
        f.context->worker_fonts.reset();  // and the word shapes of the preparing threads
        auto composed = compose_once(f, f.document);
        lines = composed.lines.size();
        overset = composed.overset;
        benchmark::DoNotOptimize(composed);
        state.PauseTiming();
        resident = resident_mb();  // with the result and the context's cache alive
        content = line_content_mb(composed);
        state.ResumeTiming();
    }
    state.counters["resident_mb"] = resident;
    state.counters["line_content_mb"] = content;
    state.counters["pages"] = static_cast<double>(f.pages);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["overset"] = overset ? 1.0 : 0.0;
}

void BM_ComposeFromNothingOneCore(benchmark::State& state) {
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    compose_from_nothing(state);
}
BENCHMARK(BM_ComposeFromNothingOneCore)->Unit(benchmark::kMillisecond);

// Paragraphs are prepared on every core; placing them stays on this thread.
void BM_ComposeFromNothingAllCores(benchmark::State& state) {
    compose_from_nothing(state);
    state.counters["threads"] = static_cast<double>(compose::preparation_concurrency());
}
BENCHMARK(BM_ComposeFromNothingAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecomposeAfterOneCharacterEdit(benchmark::State& state) {
    Fixture& f = fixture();
    f.context->stories.clear();
    const auto first = compose_once(f, f.document);
    // The first paragraph that starts 500/1,100 of the way into the pages the text fills (page 500 of
    // 1,100 when it fills them all).
    std::uint64_t last_page = 0;
    for (const auto& placement : first.placements)
        if (placement.placed) last_page = std::max(last_page, placement.page_index);
    const std::uint64_t target_page = (last_page + 1) * 500 / 1100;
    std::size_t block = 0;
    for (std::size_t i = 0; i < first.placements.size(); ++i)
        if (first.placements[i].placed && first.placements[i].page_index >= target_page) {
            block = i;
            break;
        }
    model::Document edited = f.document;
    auto& para = std::get<model::Para>(model::find_story_mut(edited, kStory)->blocks.make_mut(block));
    para.runs.front().text.insert(para.runs.front().text.size() / 2, "x");
    bool toggle = false;
    std::uint64_t laid = 0;
    for (auto _ : state) {
        const std::uint64_t before = f.context->paragraphs_total;
        auto composed = compose_once(f, toggle ? f.document : edited);
        laid = f.context->paragraphs_total - before;
        toggle = !toggle;
        benchmark::DoNotOptimize(composed);
    }
    state.counters["paragraphs_laid"] = static_cast<double>(laid);
    state.counters["block"] = static_cast<double>(block);
    state.counters["page"] = static_cast<double>(first.placements[block].page_index);
}
BENCHMARK(BM_RecomposeAfterOneCharacterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
