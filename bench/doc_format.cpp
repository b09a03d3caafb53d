// Saving a document: its content written as compact JSON straight to bytes (what a save and every
// autosave pay), the same through a value tree for comparison, a whole content root with its pictures, and
// the checks every document read goes through.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "bench/bench_main.hpp"
#include "bench/large_document.hpp"
#include "doc_format/content.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/read_document.hpp"
#include "layout/model/default_document.hpp"

namespace {

using namespace layout::model;
using bench::status_bytes;

const Document& document() {
    return bench::large_document();
}

void BM_WriteDocumentJson(benchmark::State& state) {
    const Document& doc = document();
    std::string out;
    for (auto _ : state) {
        out.clear();
        if (!doc_format::write_document_json(doc, out)) state.SkipWithError("not writable");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
    state.counters["MB"] = static_cast<double>(out.size()) / 1e6;
}
BENCHMARK(BM_WriteDocumentJson)->Unit(benchmark::kMillisecond);

void BM_DocumentToJsonThenWrite(benchmark::State& state) {
    const Document& doc = document();
    std::string out;
    for (auto _ : state) {
        out.clear();
        auto value = doc_format::document_to_json(doc);
        if (!value) state.SkipWithError("not writable");
        base::json::write_compact(*value, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_DocumentToJsonThenWrite)->Unit(benchmark::kMillisecond);

// Only the writing of a tree already built: the bar the direct writer has to beat.
void BM_WriteValueTree(benchmark::State& state) {
    const auto value = doc_format::document_to_json(document());
    if (!value) state.SkipWithError("not writable");
    std::string out;
    for (auto _ : state) {
        out.clear();
        base::json::write_compact(*value, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteValueTree)->Unit(benchmark::kMillisecond);

// Saving again: the pictures' ids are already known, so only the JSON is written.
void BM_WriteContentAgain(benchmark::State& state) {
    const doc_format::DocumentState doc_state = doc_format::document_from_layout(document());
    if (!doc_format::write_content(doc_state, {})) state.SkipWithError("not writable");
    std::size_t size = 0;
    for (auto _ : state) {
        auto content = doc_format::write_content(doc_state, {});
        size = content ? content->content.size() : 0;
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteContentAgain)->Unit(benchmark::kMillisecond);

void BM_CheckDocument(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Document copy = document();
        for (Page& page : copy.pages.make_mut_all()) page.items.make_mut();
        for (auto& story : copy.stories.make_mut_all()) story.make_mut();
        state.ResumeTiming();
        if (!doc_format::check_document(copy)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CheckDocument)->Unit(benchmark::kMillisecond);

// Bytes the allocator has handed out and not yet been given back: unlike the resident size, it falls
// when memory is freed, so it measures one structure even where freed memory is reused.
std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Opening a saved document from its text. The peak counter is the high-water mark reached while
// reading, above the resident size before it, per byte of text.
template <typename Read>
void read_content_peak(benchmark::State& state, Read&& read_text) {
    auto content = doc_format::write_content(doc_format::document_from_layout(document()), {});
    if (!content) {
        state.SkipWithError("not writable");
        return;
    }
    const std::string& text = content->content;
    double peak_ratio = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Freed memory still resident would be reused unseen; handed back, the mark counts all of it.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts the high-water mark
        const std::size_t before = status_bytes("VmRSS:");
        state.ResumeTiming();
        {
            auto read = read_text(text, content->chunks);
            if (!read) state.SkipWithError("not read");
            benchmark::DoNotOptimize(read);
            state.PauseTiming();
            const std::size_t peak = status_bytes("VmHWM:");
            peak_ratio =
                peak > before ? static_cast<double>(peak - before) / static_cast<double>(text.size()) : 0.0;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_per_text_byte"] = peak_ratio;
}

// Pages and stories read one at a time as they are parsed.
void BM_ReadContent(benchmark::State& state) {
    read_content_peak(state, [](const std::string& text, const doc_format::ChunkMap& chunks) {
        return doc_format::read_content_text(text, chunks);
    });
}
BENCHMARK(BM_ReadContent)->Unit(benchmark::kMillisecond);

// The whole text into a value tree first, then the tree into a state.
void BM_ParseThenReadContent(benchmark::State& state) {
    read_content_peak(
        state,
        [](const std::string& text,
           const doc_format::ChunkMap& chunks) -> std::expected<doc_format::DocumentState, std::string> {
            auto parsed = base::json::parse(text);
            if (!parsed) return std::unexpected(parsed.error().to_string());
            return doc_format::read_content(parsed->value, chunks);
        });
}
BENCHMARK(BM_ParseThenReadContent)->Unit(benchmark::kMillisecond);

// The two halves of opening apart: the text into a value tree, and the tree into a checked state. The
// tree counter is the tree's heap size per byte of text; the document counter the state's.
void BM_ParseContent(benchmark::State& state) {
    auto content = doc_format::write_content(doc_format::document_from_layout(document()), {});
    if (!content) {
        state.SkipWithError("not writable");
        return;
    }
    const std::string& text = content->content;
    double tree_ratio = 0.0;
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        auto parsed = base::json::parse(text);
        if (!parsed) state.SkipWithError("not parsed");
        state.PauseTiming();
        const std::size_t after = heap_in_use();
        tree_ratio =
            after > before ? static_cast<double>(after - before) / static_cast<double>(text.size()) : 0.0;
        { auto gone = std::move(parsed); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["tree_per_text_byte"] = tree_ratio;
}
BENCHMARK(BM_ParseContent)->Unit(benchmark::kMillisecond);

void BM_ReadParsedContent(benchmark::State& state) {
    auto content = doc_format::write_content(doc_format::document_from_layout(document()), {});
    if (!content) {
        state.SkipWithError("not writable");
        return;
    }
    const auto parsed = base::json::parse(content->content);
    if (!parsed) {
        state.SkipWithError("not parsed");
        return;
    }
    double document_ratio = 0.0;
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        auto read = doc_format::read_content(parsed->value, content->chunks);
        if (!read) state.SkipWithError("not read");
        state.PauseTiming();
        const std::size_t after = heap_in_use();
        document_ratio = after > before ? static_cast<double>(after - before) /
                                              static_cast<double>(content->content.size())
                                        : 0.0;
        { auto gone = std::move(read); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content->content.size()));
    state.counters["document_per_text_byte"] = document_ratio;
}
BENCHMARK(BM_ReadParsedContent)->Unit(benchmark::kMillisecond);

}  // namespace
