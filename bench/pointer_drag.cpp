// One pointer move of a Move drag on the novel of 1, 50 and 1,100 pages with a rectangle on its middle
// page: the base copied, the rectangle moved, the preview laid out and handed to the canvas as a new
// snapshot. The drag must keep up with the display at 50 pages (16 ms a move).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/pointer/pointer_drag.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;

constexpr layout::model::Id kRectangle = 1;

struct Session : bench::EditorSession {
    explicit Session(std::size_t pages) {
        layout::model::Document novel = bench::novel_document(pages);
        const std::size_t page = novel.pages.size() / 2;
        layout::model::Item rectangle;
        rectangle.id = kRectangle;
        rectangle.kind = layout::model::Shape{layout::model::Rectangle{}};
        rectangle.bounds = {20, 20, 120, 60};
        novel.pages.make_mut(page).items.make_mut().push_back(rectangle);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            auto services = std::make_shared<EditorServices>();
            canvas_edit::fill_canvas_services(*services);
            e.services = services;
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            (void)current_layout(*e.current());
            e.gesture = MoveGesture{doc_format::clone_document_state(e.current()->history().current_state()),
                                    {kRectangle},
                                    {0, 0},
                                    page,
                                    false,
                                    false};
        });
    }
    void move(float x) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            pointer::canvas_pointer_move(e, gui::MouseMoveEvent{{x, 0}, gui::MouseButton::Left, {}}, w, cx);
        });
    }
};

void BM_MoveUpdate(benchmark::State& state) {
    Session s(bench::scaled(static_cast<std::size_t>(state.range(0))));
    s.move(1);  // the first preview composes what the step's layout had not
    float x = 2;
    for (auto _ : state) {
        s.move(x);
        x = x == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_MoveUpdate)->Arg(1)->Arg(50)->Arg(1100)->Unit(benchmark::kMillisecond);

}  // namespace
