// The canvas's spelling marks over a 20,000-word story with the installed Hunspell dictionaries: served
// from the marks cache, computed again with every word's answer remembered, and computed cold with
// nothing remembered.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/system_spell_checker.hpp"

namespace {

using namespace quirel_app::editor;

// About six characters a word with its space.
constexpr std::size_t kStoryChars = 20000 * 6;

struct Session : bench::EditorSession {
    Session() {
        const std::size_t chars = bench::scaled(kStoryChars, 200);
        layout::model::Document novel = bench::novel_document(chars / 5000 + 2, chars);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.spelling = std::make_shared<spelling::SpellingCache>();
            e.spelling->checker = std::make_shared<shell::SystemSpellChecker>(
                shell::find_dictionaries(shell::system_dictionary_folder), std::nullopt, "en_US");
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            (void)current_layout(*e.current());
            (void)spelling::spelling_marks(e, false);
        });
    }
};

Session& session() {
    static Session s;
    return s;
}

void BM_SpellingMarksCached(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window&, EditorContext&) {
            benchmark::DoNotOptimize(spelling::spelling_marks(e, true));
        });
    }
}
BENCHMARK(BM_SpellingMarksCached)->Unit(benchmark::kMillisecond);

void BM_SpellingMarksWarm(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window&, EditorContext&) {
            ++e.spelling_generation;  // every word remembered, the marks computed again
            benchmark::DoNotOptimize(spelling::spelling_marks(e, true));
        });
    }
}
BENCHMARK(BM_SpellingMarksWarm)->Unit(benchmark::kMillisecond);

void BM_SpellingMarksCold(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window&, EditorContext&) {
            spelling::clear_spelling_cache(*e.spelling);
            ++e.spelling_generation;
            benchmark::DoNotOptimize(spelling::spelling_marks(e, false));
        });
    }
}
BENCHMARK(BM_SpellingMarksCold)->Unit(benchmark::kMillisecond);

}  // namespace
