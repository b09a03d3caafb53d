// Typing in the editor on the 1,100-page novel with the caret on page 500: a keystroke (now and then
// Return) through the text input's replacement and the layout of the pages in view read after it, with
// its percentiles; Returns and joins of paragraphs; the commit alone; the slices that finish the layout
// past the pages in view; resident memory over 500 keys; and the story editor's apply of 2,000 lines over
// 2,000 paragraphs with one line changed.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/story_editor/story_editor_edit.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/text/typing.hpp"

namespace {

using namespace quirel_app::editor;

// An editor window showing the novel, laid out once, its caret about page 500.
struct Session : bench::EditorSession {
    Session() {
        const std::size_t pages = bench::scaled(1100);
        layout::model::Document novel = bench::novel_document(pages);
        const auto& blocks = layout::model::find_story(novel, bench::kNovelStory)->blocks;
        const std::size_t length = layout::compose::story_plain_text(blocks).size();
        const layout::model::TextPos at = layout::compose::locate_story_offset(blocks, length * 500 / 1100);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            e.current()->caret = TextCaret{std::nullopt, bench::kNovelStory, at, at};
            (void)current_layout(*e.current());
            // As in the window, the pages past those in view are left to slices between events.
            auto services = std::make_shared<EditorServices>(*e.services);
            services->start_layout_slices = [](Editor&, std::uint32_t, gui::Window&, EditorContext&) {};
            e.services = std::move(services);
        });
    }
    // The slices a keystroke left, run one after another as the timer would between events.
    void finish_slices() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            const std::uint32_t serial = e.current()->serial();
            while (compose_slice(e, serial, &w, cx)) {
            }
        });
    }
    void keystroke() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::text::edit_caret_story_text(e, std::nullopt, "x", w, cx);
        });
    }
    void press_return() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::text::insert_text_at_caret(e, "\n", w, cx);
        });
    }
    // Backspace at the start of the caret's paragraph, joining it to the one before.
    void join_paragraph() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            TextCaret& caret = *e.current()->caret;
            const auto& blocks =
                layout::model::find_story(e.current()->history().current_state().layout, caret.story)->blocks;
            caret.head = layout::model::TextPos{caret.head.paragraph, 0};
            caret.anchor = layout::compose::step_char(blocks, caret.head, false);
            quirel_app::editor::text::insert_text_at_caret(e, "", w, cx);
        });
    }
    // The n-th key of a run of typing: every 40th is Return.
    void type_key(std::size_t n) {
        if (n % 40 != 0) return keystroke();
        press_return();
    }
};

Session& session() {
    static Session s;
    return s;
}

// Every 40th keystroke is Return; the typed characters add a line to their paragraph about every 80. The
// slices that finish the pages past those in view run between keystrokes, outside the times.
void BM_KeystrokeAndLayout(benchmark::State& state) {
    Session& s = session();
    std::vector<double> times;
    std::size_t n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.type_key(++n);
        s.read_layout();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        s.finish_slices();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[std::size_t(q * double(times.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.empty() ? 0.0 : times.back();
}
BENCHMARK(BM_KeystrokeAndLayout)->Unit(benchmark::kMillisecond)->Iterations(400);

// Typing that changes the number of paragraphs: every 8th key is Return and, four keys later, Backspace at
// the start of the new paragraph joins it back; the percentiles of every key and of those two alone.
void BM_ReturnsAndJoins(benchmark::State& state) {
    Session& s = session();
    std::vector<double> times;
    std::vector<double> splits;
    std::size_t n = 0;
    for (auto _ : state) {
        const std::size_t key = ++n % 8;
        const auto start = std::chrono::steady_clock::now();
        if (key == 0)
            s.press_return();
        else if (key == 4)
            s.join_paragraph();
        else
            s.keystroke();
        s.read_layout();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times.push_back(ms);
        if (key == 0 || key == 4) splits.push_back(ms);
        state.PauseTiming();
        s.finish_slices();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    std::sort(splits.begin(), splits.end());
    auto at = [](const std::vector<double>& list, double q) {
        return list.empty() ? 0.0 : list[std::size_t(q * double(list.size() - 1))];
    };
    state.counters["median_ms"] = at(times, 0.5);
    state.counters["p95_ms"] = at(times, 0.95);
    state.counters["p99_ms"] = at(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0.0 : times.back();
    state.counters["split_join_median_ms"] = at(splits, 0.5);
    state.counters["split_join_p95_ms"] = at(splits, 0.95);
}
BENCHMARK(BM_ReturnsAndJoins)->Unit(benchmark::kMillisecond)->Iterations(400);

// Resident memory after 500 keystrokes as in BM_KeystrokeAndLayout, with the layout finished in slices
// after each Return as the window's timer runs them, above before them; then once more after the
// allocator gave its free pages back, which tells what is still held from what is only fragmentation.
void BM_TypingMemory(benchmark::State& state) {
    Session& s = session();
    const std::size_t keys = bench::scaled(500, 2);
    double before = 0, after = 0, trimmed = 0;
    for (auto _ : state) {
        malloc_trim(0);
        before = double(bench::status_bytes("VmRSS:"));
        for (std::size_t i = 1; i <= keys; ++i) {
            s.type_key(i);
            s.read_layout();
            s.finish_slices();
        }
        after = double(bench::status_bytes("VmRSS:"));
        malloc_trim(0);
        trimmed = double(bench::status_bytes("VmRSS:"));
    }
    state.counters["rss_before_mb"] = before / 1e6;
    state.counters["rss_growth_mb"] = (after - before) / 1e6;
    state.counters["rss_growth_trimmed_mb"] = (trimmed - before) / 1e6;
}
BENCHMARK(BM_TypingMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a Return leaves to the slices between events: each slice's time, and all of them together.
void BM_FinishLayoutInSlices(benchmark::State& state) {
    Session& s = session();
    double longest = 0.0;
    double total = 0.0;
    std::size_t slices = 0;
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::text::insert_text_at_caret(e, "\n", w, cx);
        });
        s.read_layout();
        for (bool more = true; more;) {
            const auto start = std::chrono::steady_clock::now();
            s.run([&](Editor& e, gui::Window&, EditorContext&) { more = compose_further(*e.current()); });
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, ms);
            total += ms;
            ++slices;
        }
    }
    state.counters["slice_max_ms"] = longest;
    state.counters["slices"] = double(slices) / double(state.iterations());
    state.counters["finish_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_FinishLayoutInSlices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeystrokeCommit(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        s.keystroke();
        state.PauseTiming();
        s.read_layout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeystrokeCommit)->Unit(benchmark::kMicrosecond);

// The same keystroke through the caret edit alone, without the text input's offset conversions.
void BM_InsertAtCaretCommit(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::text::insert_text_at_caret(e, "x", w, cx);
        });
        state.PauseTiming();
        s.read_layout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertAtCaretCommit)->Unit(benchmark::kMicrosecond);

void BM_StoryEditorApply(benchmark::State& state) {
    const std::size_t count = bench::scaled(2000, 2);
    layout::model::BlockList blocks;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string line = "Paragraph " + std::to_string(i) + " of the story, with some words in it.";
        blocks.push_back(layout::model::new_paragraph(std::nullopt, line));
        text += (i ? "\n" : "") + (i == count / 2 ? line + " More." : line);
    }
    for (auto _ : state) {
        state.PauseTiming();
        layout::model::BlockList edited = blocks;
        state.ResumeTiming();
        benchmark::DoNotOptimize(quirel_app::editor::story_editor::apply_story_text(edited, text));
    }
}
BENCHMARK(BM_StoryEditorApply)->Unit(benchmark::kMillisecond);

}  // namespace
