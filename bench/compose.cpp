// Story composition of the benchmark novel threaded through A4 pages: composing from empty caches (on one
// core and on all), recomposing after a one-character edit in a paragraph near the middle (page 500 of
// 1,100), and recomposing after each of 200 random edits from page 250 on, whose last result must be that
// of a composition from nothing.

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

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
        for (const auto& run : line.glyph_runs) bytes += run.glyphs.bytes();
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

// Whether two compositions place every line and glyph at exactly the same place.
bool same_composition(const compose::ComposedStory& a, const compose::ComposedStory& b) {
    if (a.lines.size() != b.lines.size() || a.overset != b.overset ||
        a.placements.size() != b.placements.size())
        return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const auto& x = a.lines[i];
        const auto& y = b.lines[i];
        const auto& l = x.line;
        const auto& m = y.line;
        if (x.block != y.block || x.chain_frame != y.chain_frame || l.start != m.start || l.end != m.end ||
            l.frame != m.frame || l.column != m.column || l.x != m.x || l.width != m.width ||
            l.baseline != m.baseline || l.ascent != m.ascent || l.descent != m.descent ||
            l.ratio != m.ratio || l.glyph_runs.size() != m.glyph_runs.size())
            return false;
        for (std::size_t r = 0; r < l.glyph_runs.size(); ++r) {
            const auto& g = l.glyph_runs[r].glyphs;
            const auto& h = m.glyph_runs[r].glyphs;
            if (g.size() != h.size()) return false;
            for (std::size_t k = 0; k < g.size(); ++k)
                if (g[k].cluster != h[k].cluster || g[k].glyph != h[k].glyph || g[k].x != h[k].x ||
                    text_engine::glyph_y(l, l.glyph_runs[r], k) !=
                        text_engine::glyph_y(m, m.glyph_runs[r], k) ||
                    g[k].advance != h[k].advance)
                    return false;
        }
    }
    for (std::size_t i = 0; i < a.placements.size(); ++i)
        if (a.placements[i].placed != b.placements[i].placed ||
            a.placements[i].page_index != b.placements[i].page_index ||
            a.placements[i].y != b.placements[i].y)
            return false;
    return true;
}

// One of the edits typing makes, in a paragraph from page 250 on: a character typed, a few words typed
// (the paragraph gains a line now and then), characters deleted, Return, or the paragraph made a heading
// or body text again.
void random_edit(model::Story& story, std::size_t from, std::mt19937& random) {
    auto pick = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(random);
    };
    const std::size_t b = pick(from, std::min(story.blocks.size() - 1, from + 2000));
    auto& para = std::get<model::Para>(story.blocks.make_mut(b));
    std::string& text = para.runs.front().text;
    std::size_t at = pick(0, text.size());
    while (at > 0 && at < text.size() && (text[at] & 0xC0) == 0x80) --at;
    switch (pick(0, 4)) {
        case 0:
            text.insert(at, "x");
            break;
        case 1:
            text.insert(at, " and more words typed");
            break;
        case 2:
            if (at > 0) text.erase(at - 1, 1);
            break;
        case 3: {
            model::Para tail = para;
            tail.runs.front().text = text.substr(at);
            text.erase(at);
            story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
            break;
        }
        default:
            para.style = para.style == std::optional<std::string>("h1") ? std::optional<std::string>("body")
                                                                        : std::optional<std::string>("h1");
            break;
    }
}

// 200 random edits on the novel, each composed from the cache as the editor does after a keystroke; the
// last result must be exactly that of a composition from nothing.
void BM_RecomposeAfterRandomEdits(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        f.context->stories.clear();
        model::Document document = f.document;
        (void)compose_once(f, document);
        const std::size_t from = model::find_story(document, kStory)->blocks.size() * 250 / 1100;
        std::mt19937 random(83);
        state.ResumeTiming();
        for (int n = 0; n < 200; ++n) {
            state.PauseTiming();
            random_edit(*model::find_story_mut(document, kStory), from, random);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(compose_once(f, document));
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        const auto incremental = compose_once(f, document);
        compose::LayoutContext fresh(text_engine::scan_system_fonts());
        const model::Story* story = model::find_story(document, kStory);
        const auto full = compose::compose_story(fresh, document, compose::CompositionJob{}, kStory,
                                                 std::nullopt, compose::story_chain_frames(document, *story));
        if (!same_composition(incremental, full))
            state.SkipWithError("incremental and full composition differ");
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[std::size_t(q * double(times.size() - 1))];
    };
    state.counters["edit_median_ms"] = at(0.5);
    state.counters["edit_p99_ms"] = at(0.99);
    state.counters["edit_max_ms"] = times.empty() ? 0.0 : times.back();
}
BENCHMARK(BM_RecomposeAfterRandomEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
