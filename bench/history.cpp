// Committing an edit step on a large document: a one-character edit of one story in a 500-page document
// (20,000 paragraphs in 500 stories, 10 items a page). The commit compares the new state with the current
// one, which must short-cut on the parts both share, and weighs the new state. Besides time, each run
// reports the bytes allocated while it ran and the bytes the history still holds afterwards.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "bench/bench_main.hpp"
#include "doc/history.hpp"
#include "doc/state_cost.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/text_edit.hpp"
#include "texts/areas/undo.hpp"

namespace {

std::atomic<std::int64_t> live_bytes{0};
std::atomic<std::int64_t> allocated_bytes{0};

}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const auto usable = static_cast<std::int64_t>(malloc_usable_size(p));
    live_bytes += usable;
    allocated_bytes += usable;
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    live_bytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using namespace layout::model;
using doc_format::DocumentState;

struct Size {
    std::size_t pages;
    std::size_t paragraphs;
};

Size document_size() {
    return {bench::scaled(500), bench::scaled(20000)};
}

constexpr std::size_t items_per_page = 10;

// One story a page, threaded through the page's text frame; the other nine items are shapes.
Document build_document(const Size& size) {
    Document doc = default_styles(default_page_setup());
    const Id layer = doc.layers.front().id;
    doc.pages.resize(size.pages);
    const std::size_t paras_per_story = std::max<std::size_t>(size.paragraphs / size.pages, 1);
    for (std::size_t p = 0; p < size.pages; ++p) {
        std::vector<Item> items;
        Story story;
        story.id = take_id(doc);
        for (std::size_t i = 0; i < items_per_page; ++i) {
            Item item;
            item.id = take_id(doc);
            item.layer = layer;
            const double offset = static_cast<double>(i);
            item.bounds = {36.0 + offset, 36.0 + offset, 300.0 + offset, 400.0 + offset};
            if (i == 0) {
                item.kind = TextFrame{story.id, 2, 12.0, VerticalAlign::Top, false, false, std::nullopt};
                story.frames.push_back(item.id);
            } else {
                item.kind = Shape{Ellipse{}};
            }
            items.push_back(std::move(item));
        }
        Page& page = doc.pages.make_mut(p);
        page.master = doc.masters.front().id;
        page.items = ItemList(std::move(items));
        for (std::size_t k = 0; k < paras_per_story; ++k) {
            story.blocks.emplace_back(new_paragraph(k % 10 == 0 ? "h2" : "body",
                                                    "Paragraph text of a story, long enough for a line "));
        }
        doc.stories.emplace_back(std::move(story));
    }
    return doc;
}

// What typing one character does to the state: a copy sharing everything, then one story detached.
DocumentState one_character_edit(const DocumentState& current, std::size_t n) {
    DocumentState next = doc_format::clone_document_state(current);
    auto& stories = next.layout.stories;
    Story& story = stories.make_mut(n % stories.size()).make_mut();
    auto& para = std::get<Para>(story.blocks.make_mut(n % story.blocks.size()));
    para.runs.front().text.insert(para.runs.front().text.size() / 2, 1, 'x');
    return next;
}

constexpr doc::UndoText typing_label = &texts::UndoTexts::undo_move;

// Without a budget no old step is dropped during the run, so new_bytes is what one more step holds.
doc::DocumentHistory fresh_history() {
    doc::DocumentHistory history = doc::new_document_history(
        doc_format::document_from_layout(build_document(document_size())), typing_label);
    history.memory_budget = UINT64_MAX;
    return history;
}

void report_memory(benchmark::State& state, std::int64_t allocated, std::int64_t retained) {
    state.counters["allocated_bytes"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["new_bytes"] =
        benchmark::Counter(static_cast<double>(retained), benchmark::Counter::kAvgIterations);
}

// commit_step alone: the edited copy is made outside the timing, as the editor's operation makes it.
void BM_CommitStep(benchmark::State& state) {
    doc::DocumentHistory history = fresh_history();
    auto now = doc::MonotonicTime{} + std::chrono::hours(1);
    std::int64_t allocated = 0;
    std::int64_t retained = 0;
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentState next = one_character_edit(history.current_state(), n++);
        const std::int64_t live_before = live_bytes.load();
        const std::int64_t allocated_before = allocated_bytes.load();
        state.ResumeTiming();
        const bool changed =
            doc::commit_step(history, typing_label, std::move(next), {}, now += std::chrono::seconds(1));
        state.PauseTiming();
        allocated += allocated_bytes.load() - allocated_before;
        retained += live_bytes.load() - live_before;
        benchmark::DoNotOptimize(changed);
        state.ResumeTiming();
    }
    report_memory(state, allocated, retained);
}
BENCHMARK(BM_CommitStep)->Unit(benchmark::kMicrosecond);

// The whole edit step: copy, change one character, commit. new_bytes is what one more step holds.
void BM_EditAndCommitStep(benchmark::State& state) {
    doc::DocumentHistory history = fresh_history();
    auto now = doc::MonotonicTime{} + std::chrono::hours(1);
    std::int64_t allocated = 0;
    std::int64_t retained = 0;
    std::size_t n = 0;
    for (auto _ : state) {
        const std::int64_t live_before = live_bytes.load();
        const std::int64_t allocated_before = allocated_bytes.load();
        const bool changed =
            doc::commit_step(history, typing_label, one_character_edit(history.current_state(), n++), {},
                             now += std::chrono::seconds(1));
        allocated += allocated_bytes.load() - allocated_before;
        retained += live_bytes.load() - live_before;
        benchmark::DoNotOptimize(changed);
    }
    report_memory(state, allocated, retained);
}
BENCHMARK(BM_EditAndCommitStep)->Unit(benchmark::kMicrosecond);

// The estimate every stored step pays: one pass over every paragraph and page.
void BM_StateCost(benchmark::State& state) {
    const DocumentState current = doc_format::document_from_layout(build_document(document_size()));
    for (auto _ : state) benchmark::DoNotOptimize(doc::document_state_cost(current));
}
BENCHMARK(BM_StateCost)->Unit(benchmark::kMicrosecond);

// Equality of a state with its untouched copy: every story and item list is shared, so nothing is
// compared deeply.
void BM_EqualSharedCopy(benchmark::State& state) {
    const DocumentState current = doc_format::document_from_layout(build_document(document_size()));
    const DocumentState copy = doc_format::clone_document_state(current);
    for (auto _ : state) benchmark::DoNotOptimize(doc_format::eq_document(current, copy));
}
BENCHMARK(BM_EqualSharedCopy)->Unit(benchmark::kMicrosecond);

// After a one-character edit only the detached story is compared deeply.
void BM_EqualAfterOneCharacterEdit(benchmark::State& state) {
    const DocumentState current = doc_format::document_from_layout(build_document(document_size()));
    const DocumentState edited = one_character_edit(current, 7);
    for (auto _ : state) benchmark::DoNotOptimize(doc_format::eq_document(current, edited));
}
BENCHMARK(BM_EqualAfterOneCharacterEdit)->Unit(benchmark::kMicrosecond);

// The contrast: two states built apart share nothing and compare field by field.
void BM_EqualUnshared(benchmark::State& state) {
    const DocumentState a = doc_format::document_from_layout(build_document(document_size()));
    const DocumentState b = doc_format::document_from_layout(build_document(document_size()));
    for (auto _ : state) benchmark::DoNotOptimize(doc_format::eq_document(a, b));
}
BENCHMARK(BM_EqualUnshared)->Unit(benchmark::kMicrosecond);

}  // namespace
