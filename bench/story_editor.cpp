// The story editor on the 1,100-page novel: opening it on the novel's story (the whole story as plain
// lines in a new input) and applying a text in which one line changed, which merges it back as one step.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "layout/compose/story_queries.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/story_editor/story_editor_edit.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;

struct Session : bench::EditorSession {
    std::string text;     // the story as the story editor shows it
    std::string changed;  // the same with one word more in the middle line

    Session() {
        layout::model::Document novel = bench::novel_document(bench::scaled(1100));
        std::vector<std::string> lines;
        for (const auto& story : novel.stories)
            if (story->id == bench::kNovelStory) lines = layout::compose::story_blocks_text(story->blocks);
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
        for (std::size_t i = 0; i < lines.size(); ++i)
            changed += (i ? "\n" : "") + lines[i] + (i == lines.size() / 2 ? " again" : "");
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
        });
    }
    void caret_in_story() {
        run([](Editor& e, gui::Window&, EditorContext&) {
            e.current()->caret = TextCaret{std::nullopt, bench::kNovelStory, {0, 0}, {0, 0}};
        });
    }
};

Session& session() {
    static Session s;
    return s;
}

// The handler of the command: the story's lines joined into a new multi-line input.
void BM_OpenStoryEditor(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        s.caret_in_story();
        state.ResumeTiming();
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            on_story_editor(e, quirel::StoryEditor{}, w, cx);
        });
    }
    state.counters["bytes"] = static_cast<double>(s.text.size());
}
BENCHMARK(BM_OpenStoryEditor)->Unit(benchmark::kMillisecond);

// Apply with one line changed, alternately adding and removing the word, so every run is one step.
void BM_ApplyOneLineChange(benchmark::State& state) {
    Session& s = session();
    bool forth = true;
    for (auto _ : state) {
        const std::string& text = forth ? s.changed : s.text;
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            story_editor::apply_story_editor_text(e, bench::kNovelStory, text, w, cx);
        });
        forth = !forth;
    }
}
BENCHMARK(BM_ApplyOneLineChange)->Unit(benchmark::kMillisecond);

}  // namespace
