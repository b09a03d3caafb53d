// What the canvas does with input: a selection-tool press on a page of 5,000 items (the hit test, the
// selection and the move gesture it starts), and a nudge of 100 selected items on the middle page of the
// 1,100-page novel, committed.

#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/canvas_input.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;
namespace model = layout::model;

model::Item rectangle(model::Id id, double x, double y) {
    model::Item item;
    item.id = id;
    item.kind = model::Shape{model::Rectangle{}};
    item.bounds = {x, y, x + 4, y + 4};
    return item;
}

// A page of items in a grid of 5 pt cells, 100 a row.
struct PressSession : bench::EditorSession {
    PressSession() {
        model::Document d = model::default_styles(model::Setup{});
        d.pages.resize(1);
        const std::size_t count = bench::scaled(5000, 10);
        std::vector<model::Item> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(rectangle(static_cast<model::Id>(1000 + i),
                                      10.0 + 5.0 * static_cast<double>(i % 100),
                                      10.0 + 5.0 * static_cast<double>(i / 100)));
        d.pages.make_mut(0).items = model::ItemList(std::move(items));
        d.next_id = 1000 + count;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(d)), "Grid", no_sample, w, cx);
            (void)current_layout(*e.current());
        });
    }
};

void BM_CanvasPressOn5000Items(benchmark::State& state) {
    PressSession s;
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            handlers::on_canvas_press(e, {gui::MouseButton::Left, {12, 12}, {}, 1, std::nullopt}, w, cx);
            e.gesture.reset();
        });
    }
}
BENCHMARK(BM_CanvasPressOn5000Items)->Unit(benchmark::kMicrosecond);

// The novel with 100 rectangles on its middle page, all selected.
struct NudgeSession : bench::EditorSession {
    NudgeSession() {
        model::Document novel = bench::novel_document(bench::scaled(1100));
        const std::size_t page = novel.pages.size() / 2;
        std::vector<model::Id> ids;
        auto& items = novel.pages.make_mut(page).items.make_mut();
        for (std::size_t i = 0; i < 100; ++i) {
            const auto id = static_cast<model::Id>(novel.next_id++);
            items.push_back(rectangle(id, 20.0 + 4.0 * static_cast<double>(i % 10),
                                      20.0 + 4.0 * static_cast<double>(i / 10)));
            ids.push_back(id);
        }
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            set_selection(e, ids, cx);
            (void)current_layout(*e.current());
        });
    }
};

void BM_NudgeOf100ItemsCommitted(benchmark::State& state) {
    NudgeSession s;
    bool right = true;
    for (auto _ : state) {
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            handlers::on_canvas_key(e, {right ? "right" : "left", "", {}, false}, w, cx);
        });
        right = !right;
    }
}
BENCHMARK(BM_NudgeOf100ItemsCommitted)->Unit(benchmark::kMillisecond);

}  // namespace
