// The page commands in an editor window: Next page and Go to page on a cached layout of 10,000 empty
// pages; Add page and Delete page on the 1,100-page novel (the commit, without the layout the next
// frame composes); and the part of Print and Package that runs on the main thread there (the copy, its
// composition and, for Package, the document's content).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "gui_kit/panels.hpp"
#include "layout/model/default_document.hpp"
#include "platform/printing.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;

// A print service without printers: each finished print copy asks it once, is refused and removed.
struct NoPrinters final : platform::PrintService {
    std::atomic<int> asked = 0;
    std::expected<std::vector<platform::PrintDestination>, platform::PrintError> destinations() override {
        ++asked;
        return std::vector<platform::PrintDestination>{};
    }
    std::expected<int, platform::PrintError> print_file(const platform::PrintDestination&,
                                                        const std::filesystem::path&, const std::string&,
                                                        const platform::PrintJobOptions&) override {
        return std::unexpected(platform::PrintError{});
    }
};

// An editor showing `document`, laid out once; with `canvas` its canvas services are the real ones, else
// it has none, so that a command's time is its own and not the next frame's layout.
struct Session : bench::EditorSession {
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    std::shared_ptr<NoPrinters> printers = std::make_shared<NoPrinters>();

    Session(layout::model::Document document, bool canvas) {
        auto services = std::make_shared<EditorServices>();
        if (canvas) canvas_edit::fill_canvas_services(*services);
        services->print_service = printers;
        gui_kit::set_panel_backend(app, panels);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.services = services;
            open_new_document(e, doc_format::document_from_layout(std::move(document)), "Pages", no_sample, w,
                              cx);
            (void)current_layout(*e.current());
        });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
    }
};

layout::model::Document empty_pages(std::size_t count) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(count);
    return d;
}

Session& many_pages() {
    static Session s(empty_pages(bench::scaled(10000, 2)), true);
    return s;
}

Session& novel() {
    static Session s(bench::novel_document(bench::scaled(1100, 2)), false);
    return s;
}

void BM_NextPage(benchmark::State& state) {
    Session& s = many_pages();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window&, EditorContext&) {
            if (e.current()->current_page + 1 >= e.current()->history().current_state().layout.pages.size())
                e.current()->current_page = 0;
        });
        s.act<quirel::NextPage>(on_next_page);
    }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMicrosecond);

void BM_GoToPage(benchmark::State& state) {
    Session& s = many_pages();
    const std::size_t count = bench::scaled(10000, 2);
    double entered = 1;
    for (auto _ : state) {
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            const double values[] = {entered};
            commands::go_to_page_number(e, values, count, w, cx);
        });
        entered = entered >= static_cast<double>(count) ? 1 : entered + 997;
    }
}
BENCHMARK(BM_GoToPage)->Unit(benchmark::kMicrosecond);

// One Add page then one Delete page of the page it added, so the document keeps its size.
void BM_AddPage(benchmark::State& state) {
    Session& s = novel();
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window&, EditorContext&) { e.current()->current_page = 0; });
        s.act<quirel::AddPage>(on_add_page);
        state.PauseTiming();
        s.act<quirel::DeletePage>(on_delete_page);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPage)->Unit(benchmark::kMillisecond);

void BM_DeletePage(benchmark::State& state) {
    Session& s = novel();
    for (auto _ : state) {
        state.PauseTiming();
        s.run([](Editor& e, gui::Window&, EditorContext&) { e.current()->current_page = 0; });
        s.act<quirel::AddPage>(on_add_page);
        state.ResumeTiming();
        s.act<quirel::DeletePage>(on_delete_page);
    }
}
BENCHMARK(BM_DeletePage)->Unit(benchmark::kMillisecond);

// The handler's own time; the copy is written afterwards on the background executor.
void BM_PrintMainThread(benchmark::State& state) {
    Session& s = novel();
    const int before = s.printers->asked;
    int started = 0;
    for (auto _ : state) {
        s.act<quirel::Print>(on_print);
        ++started;
    }
    // The copies are written in the background; none may outlive the benchmark.
    while (s.printers->asked - before < started) {
        s.app.run_until_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
BENCHMARK(BM_PrintMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);

// Up to the save panel, which is dismissed unanswered: the content and the composed copy.
void BM_PackageMainThread(benchmark::State& state) {
    Session& s = novel();
    for (auto _ : state) {
        s.panels->script_save(gui_kit::SavePanelResult(std::nullopt));
        s.act<quirel::Package>(on_package);
    }
    s.app.run_until_idle();
}
BENCHMARK(BM_PackageMainThread)->Unit(benchmark::kMillisecond);

}  // namespace
