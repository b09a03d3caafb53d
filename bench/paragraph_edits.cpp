// A paragraph section switch on the 1,100-page novel with its first frame selected (no caret): hyphenation
// switched for every paragraph of the story, through the commit. Each round switches it on or off in turn,
// so every commit changes the document.

#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"

namespace {

using namespace quirel_app::editor;

struct Session : bench::EditorSession {
    Session() {
        layout::model::Document novel = bench::novel_document(bench::scaled(1100));
        const layout::model::Id frame = layout::model::find_story(novel, bench::kNovelStory)->frames.front();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            set_selection(e, {frame}, cx);
        });
    }
};

void BM_HyphenateEveryParagraph(benchmark::State& state) {
    Session s;
    bool on = true;
    for (auto _ : state) {
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_hyphenation(e, on, w, cx); });
        on = !on;
    }
}
BENCHMARK(BM_HyphenateEveryParagraph)->Unit(benchmark::kMillisecond);

}  // namespace
