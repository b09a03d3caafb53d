// Pasting 1,000 copied shapes onto the middle page of the 1,100-page novel: the object paste with its
// commit, each paste undone outside the timing so the document stays the same size.

#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "layout/model/item_copy.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;

struct Session : bench::EditorSession {
    Session() {
        layout::model::Document novel = bench::novel_document(bench::scaled(1100));
        const std::size_t page = novel.pages.size() / 2;
        layout::model::Document source;
        source.pages.resize(1);
        std::vector<layout::model::Id> ids;
        for (std::size_t i = 0; i < bench::scaled(1000); ++i) {
            layout::model::Item shape;
            shape.id = 1 + i;
            shape.kind = layout::model::Shape{layout::model::Rectangle{}};
            const double at = static_cast<double>(i % 40) * 10;
            shape.bounds = {at, at, at + 20, at + 20};
            source.pages.make_mut(0).items.make_mut().push_back(shape);
            ids.push_back(shape.id);
        }
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.copied = layout::model::copy_items(source, ids, 0);
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            e.current()->current_page = page;
        });
    }
};

void BM_PasteThousandItems(benchmark::State& state) {
    static Session s;
    for (auto _ : state) {
        s.run(
            [](Editor& e, gui::Window& w, EditorContext& cx) { commands::paste_clipboard(e, w, cx, false); });
        state.PauseTiming();
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace
