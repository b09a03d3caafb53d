// Hit testing per pointer event on a page of 2000 items and a 50-row table: the topmost item under the
// pointer, the table line under it, and the point snapped to the page's lines. Then the press that starts
// a move in a document of 500 pages, with the heap it keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "canvas/hit_test.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

namespace model = layout::model;
namespace compose = layout::compose;
using namespace quirel_app::editor;

StepLayout busy_page(std::size_t items, std::size_t rows) {
    model::Document doc;
    model::Page page;
    std::vector<model::Item> list;
    for (std::size_t i = 0; i < items; ++i) {
        model::Item item;
        item.id = 1000 + i;
        item.kind = model::Shape{model::Rectangle{}};
        const double x = static_cast<double>(i % 40) * 14.0;
        const double y = static_cast<double>(i / 40 % 60) * 13.0;
        item.bounds = {x, y, x + 10, y + 10};
        list.push_back(item);
    }
    model::Item frame;
    frame.id = 1;
    model::TextFrame text;
    text.story = 2;
    frame.kind = text;
    frame.bounds = {20, 20, 520, 20 + 12.0 * static_cast<double>(rows)};
    list.push_back(frame);
    page.items = std::move(list);
    doc.pages.push_back(page);

    model::Table table;
    table.columns = {100, 100, 100, 100, 100};
    compose::TableLayout grid;
    grid.block = 0;
    grid.fragments = {{0, 20, 20, 520, 20 + 12.0 * static_cast<double>(rows)}};
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < 5; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            table.cells.push_back(cell);
            compose::CellLayout placed;
            placed.row = r;
            placed.column = c;
            placed.left = 20 + 100.0 * static_cast<double>(c);
            placed.right = placed.left + 100;
            placed.top = 20 + 12.0 * static_cast<double>(r);
            placed.bottom = placed.top + 12;
            grid.cells.push_back(placed);
        }
    model::Story story;
    story.id = 2;
    story.blocks = {table, model::Para{}};
    story.frames = {1};
    doc.stories.push_back(base::Cow<model::Story>(story));

    compose::ComposedStory composed;
    composed.story_id = 2;
    compose::ChainFrame chain;
    chain.x1 = 540;
    chain.y1 = 20 + 12.0 * static_cast<double>(rows);
    chain.item_id = 1;
    composed.frames = {chain};
    composed.table_layouts = {grid};

    StepLayout layout;
    layout.document = std::make_shared<const model::Document>(std::move(doc));
    layout.composition = std::make_shared<const ComposedStories>(ComposedStories{composed});
    layout.placements = {{0, 0, 595, 842, 0, 0}};
    return layout;
}

void BM_PointerEvent(benchmark::State& state) {
    const StepLayout layout = busy_page(bench::scaled(2000, 10), bench::scaled(50, 2));
    const canvas_edit::HitView view{&layout, {}, 1.0, false};
    double x = 0;
    for (auto _ : state) {
        x = x > 500 ? 0 : x + 3.7;
        const auto items = canvas::page_items_topmost_first(*layout.document, 0, false);
        const model::Item* hit = nullptr;
        for (const model::Item* item : items)
            if (canvas::item_hit_test(*item, x, 300, 7)) {
                hit = item;
                break;
            }
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(canvas_edit::canvas_hover_info(view, x, 300));
        benchmark::DoNotOptimize(canvas_edit::snap_point(view, true, layout.placements[0], x, 300));
    }
}
BENCHMARK(BM_PointerEvent)->Unit(benchmark::kMicrosecond);

// An editor showing pages of ten boxes each, laid out once.
struct PressSession : bench::EditorSession {
    geometry::Point on_item;

    PressSession() {
        model::Document doc = model::default_styles(model::Setup{});
        const std::size_t pages = bench::scaled(500, 2);
        doc.pages.resize(pages);
        model::Id id = 1000;
        for (std::size_t p = 0; p < pages; ++p) {
            std::vector<model::Item> items;
            for (int i = 0; i < 10; ++i) {
                model::Item item;
                item.id = id++;
                item.kind = model::Shape{model::Rectangle{}};
                const double y = 100.0 + 60.0 * i;
                item.bounds = {100, y, 200, y + 50};
                items.push_back(item);
            }
            doc.pages.make_mut(p).items = model::ItemList(std::move(items));
        }
        doc.next_id = id;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(doc)), "Pages", no_sample, w, cx);
            const StepLayout& layout = current_layout(*e.current());
            const auto& page = layout.placements[pages / 2];
            on_item = {page.x + 150, page.y + 125};
        });
    }
};

// Bytes the heap holds in use, the blocks mapped apart included.
std::int64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

void BM_CanvasPressStartsAMove(benchmark::State& state) {
    PressSession s;
    std::int64_t kept = 0;
    for (auto _ : state) {
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.gesture.reset();
            e.current()->history().selection.clear();
            const std::int64_t before = heap_in_use();
            canvas_edit::canvas_press(e, {}, w, cx, s.on_item.x, s.on_item.y);
            kept += heap_in_use() - before;
            if (!e.gesture || !std::holds_alternative<MoveGesture>(*e.gesture))
                state.SkipWithError("the press started no move");
        });
    }
    state.counters["new_bytes"] =
        benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CanvasPressStartsAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
