// One edit in the editor on the 1,100-page novel with a rectangle on its middle page: moving the
// rectangle through the object edit, the layout read right after it, the layout read after a selection
// change alone, and for contrast the layout after moving the middle page's frame of the threaded story,
// which composes the rest of the novel anew.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/undo.hpp"

namespace {

using namespace quirel_app::editor;

// An editor window showing the novel, laid out once.
struct Session : bench::EditorSession {
    std::size_t page = 0;

    Session() {
        layout::model::Document novel = bench::novel_document(bench::scaled(1100));
        page = novel.pages.size() / 2;
        layout::model::Item rectangle;
        rectangle.id = 1;
        rectangle.kind = layout::model::Shape{layout::model::Rectangle{}};
        rectangle.bounds = {20, 20, 120, 60};
        novel.pages.make_mut(page).items.make_mut().push_back(rectangle);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            (void)current_layout(*e.current());
        });
    }
    // Moves an item of the middle page by one point, back and forth: the rectangle (last) or the frame.
    void move_item(double by, bool frame = false) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            auto& items = s.layout.pages.make_mut(page).items.make_mut();
                            (frame ? items.front() : items.back()).transform.e += by;
                            return {};
                        });
        });
    }
};

Session& session() {
    static Session s;
    return s;
}

// Edits back to back: a commit builds no layout.
void BM_ObjectEdit(benchmark::State& state) {
    Session& s = session();
    double by = 1;
    for (auto _ : state) {
        s.move_item(by);
        by = -by;
    }
}
BENCHMARK(BM_ObjectEdit)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterObjectEdit(benchmark::State& state) {
    Session& s = session();
    double by = 1;
    for (auto _ : state) {
        state.PauseTiming();
        s.move_item(by);
        by = -by;
        state.ResumeTiming();
        s.read_layout();
    }
}
BENCHMARK(BM_LayoutAfterObjectEdit)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterSelectionChange(benchmark::State& state) {
    Session& s = session();
    std::uint64_t id = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        s.run([&](Editor& e, gui::Window&, EditorContext& cx) {
            set_selection(e, {id++ % 2 ? 1000u : 1001u}, cx);
        });
        state.ResumeTiming();
        s.read_layout();
    }
}
BENCHMARK(BM_LayoutAfterSelectionChange)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterFrameMove(benchmark::State& state) {
    Session& s = session();
    double by = 1;
    for (auto _ : state) {
        state.PauseTiming();
        s.move_item(by, true);
        by = -by;
        state.ResumeTiming();
        s.read_layout();
    }
}
BENCHMARK(BM_LayoutAfterFrameMove)->Unit(benchmark::kMillisecond);

}  // namespace
