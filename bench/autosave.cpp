// The editor's tick with ten tabs of the 1,100-page novel when nothing is due, which runs twice a
// second, and the main-thread part of an autosave of the novel: its content written by write_content.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "doc_format/content.hpp"
#include "quirel_app/editor/saving/autosave.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;

struct Session : bench::EditorSession {
    Session() {
        const auto novel = doc_format::document_from_layout(bench::novel_document(bench::scaled(1100)));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            for (int i = 0; i < 10; ++i)
                open_new_document(e, doc_format::clone_document_state(novel), "Novel", no_sample, w, cx);
        });
        // The thumbnails of the tab in view are rendered by the first tick; a steady tick finds them fresh.
        run([](Editor& e, gui::Window&, EditorContext& cx) { tick_editor(e, cx); });
        while (editor.read(app).current()->thumbnails_running) {
            app.run_until_idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

Session& session() {
    static Session s;
    return s;
}

void BM_TickTenTabsNothingDue(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) s.run([](Editor& e, gui::Window&, EditorContext& cx) { tick_editor(e, cx); });
}
BENCHMARK(BM_TickTenTabsNothingDue)->Unit(benchmark::kMicrosecond);

void BM_AutosaveWriteContent(benchmark::State& state) {
    Session& s = session();
    const auto& tab = s.editor.read(s.app).tabs.front();
    for (auto _ : state) {
        auto content = doc_format::write_content(tab.history().current_state(), tab.session.package);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_AutosaveWriteContent)->Unit(benchmark::kMillisecond);

}  // namespace
