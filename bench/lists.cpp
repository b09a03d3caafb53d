// The inspector lists' heaviest rows: a history row jumping over 200 steps of the composition
// benchmark's book (undo to the first step, then redo to the last), and moving the first page of a
// document whose text holds 10,000 page links to the end, the links renumbered.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "bench/book_document.hpp"
#include "bench/editor_session.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/lists/history_list.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/undo.hpp"

namespace {

using namespace quirel_app::editor;
namespace model = layout::model;

// The book open in an editor with `edits` steps after the opened one, each moving one page's frame.
struct HistorySession : bench::EditorSession {
    std::size_t edits = bench::scaled(200, 3);

    HistorySession() {
        model::Document book = bench::book_document(bench::scaled(200, 3));
        const std::size_t pages = book.pages.size();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(book)), "Book", no_sample, w, cx);
            for (std::size_t i = 0; i < edits; ++i) {
                object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                            [&](doc_format::DocumentState& s) -> EditResult {
                                s.layout.pages.make_mut(i % pages).items.make_mut().front().transform.e += 1;
                                return {};
                            });
            }
        });
    }
    std::size_t steps() {
        return run(
            [](Editor& e, gui::Window&, EditorContext&) { return e.current()->history().steps.size(); });
    }
    void click(std::size_t step) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { lists::on_history_step(step, e, w, cx); });
    }
};

void BM_HistoryRowJump(benchmark::State& state) {
    HistorySession s;
    const std::size_t last = s.steps() - 1;
    bool back = true;
    for (auto _ : state) {
        s.click(back ? 0 : last);
        back = !back;
    }
    state.counters["steps_walked"] = static_cast<double>(last);
}
BENCHMARK(BM_HistoryRowJump)->Unit(benchmark::kMillisecond);

// 100 pages, one story of 10,000 runs each linking to a page.
model::Document linked_document() {
    model::Document document;
    const std::size_t pages = 100;
    document.pages.resize(pages);
    model::Story story;
    story.id = 1;
    model::Para para;
    const std::size_t links = bench::scaled(10'000, 10);
    for (std::size_t i = 0; i < links; ++i) {
        model::Run run;
        run.text = "link ";
        run.link = model::Link{model::PageLink{i % pages}};
        para.runs.push_back(std::move(run));
    }
    story.blocks.emplace_back(std::move(para));
    document.stories.emplace_back(std::move(story));
    return document;
}

void BM_MovePageWithLinks(benchmark::State& state) {
    const model::Document document = linked_document();
    for (auto _ : state) {
        model::Document copy = model::clone_document(document);
        benchmark::DoNotOptimize(commands::move_page(copy, 0, copy.pages.size()));
    }
}
BENCHMARK(BM_MovePageWithLinks)->Unit(benchmark::kMillisecond);

}  // namespace
