// Document composition of a 200-page book: a running header with the page number on the page template of
// facing pages, a chapter heading every 12 paragraphs and a footnote every 10. Composing from a fresh
// context (two passes: the headers are gathered, then shown), composing the unchanged document again, and
// autoflowing the text from one frame until it fits.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/book_document.hpp"
#include "layout/compose/autoflow.hpp"
#include "layout/compose/document_composition.hpp"
#include "text_engine/font_collection.hpp"

namespace {

using namespace layout;

struct Fixture {
    model::Document document;
    std::unique_ptr<compose::LayoutContext> context;
    std::size_t pages = 0;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        out.pages = bench::scaled(200, 3);
        out.document = bench::book_document(out.pages);
        out.context = std::make_unique<compose::LayoutContext>(text_engine::scan_system_fonts());
        return out;
    }();
    return f;
}

void BM_ComposeDocumentFromNothing(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t stories = 0;
    for (auto _ : state) {
        f.context->stories.clear();
        f.context->variables.clear();
        auto composed = compose::compose_document(*f.context, f.document, compose::CompositionJob{});
        stories = composed.size();
        benchmark::DoNotOptimize(composed);
    }
    state.counters["pages"] = static_cast<double>(f.pages);
    state.counters["stories"] = static_cast<double>(stories);
}
BENCHMARK(BM_ComposeDocumentFromNothing)->Unit(benchmark::kMillisecond);

// Every story comes from the cache and the gathered values are unchanged: one pass.
void BM_ComposeUnchangedDocument(benchmark::State& state) {
    Fixture& f = fixture();
    compose::compose_document(*f.context, f.document, compose::CompositionJob{});
    for (auto _ : state) {
        auto composed = compose::compose_document(*f.context, f.document, compose::CompositionJob{});
        benchmark::DoNotOptimize(composed);
    }
    state.counters["paragraphs_laid"] = static_cast<double>(f.context->paragraphs_this_pass);
}
BENCHMARK(BM_ComposeUnchangedDocument)->Unit(benchmark::kMillisecond);

// The book's text starts in the first page's frame only; autoflow adds the pages it needs.
void BM_AutoflowBook(benchmark::State& state) {
    Fixture& f = fixture();
    model::Document start = f.document;
    start.pages.resize(1);
    model::find_story_mut(start, bench::kBookBody)->frames.resize(1);
    std::uint64_t added = 0;
    for (auto _ : state) {
        model::Document doc = start;
        compose::LayoutContext context(text_engine::scan_system_fonts());
        const auto result = compose::autoflow(doc, bench::kBookBody, context, compose::CompositionJob{});
        if (!result) {
            state.SkipWithError(std::string(model::to_string(result.error())).c_str());
            break;
        }
        added = *result;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages_added"] = static_cast<double>(added);
}
BENCHMARK(BM_AutoflowBook)->Unit(benchmark::kMillisecond);

}  // namespace
