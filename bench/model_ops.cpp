// The editing operations that commands and the canvas run on a copy of a large document.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "layout/model/document.hpp"
#include "layout/model/find_change.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/path_ops.hpp"
#include "layout/model/text_edit.hpp"

namespace {

using namespace layout::model;

constexpr std::size_t kItemsPerPage = 100;

// Pages of plain shapes; every id is that of a top-level item.
Document shapes_document(std::size_t items) {
    Document doc;
    const std::size_t pages = std::max<std::size_t>(items / kItemsPerPage, 1);
    doc.pages.resize(pages);
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<Item> list;
        for (std::size_t i = 0; i < kItemsPerPage && p * kItemsPerPage + i < items; ++i) {
            Item item;
            item.id = take_id(doc);
            item.kind = Shape{Rectangle{}};
            const double at = static_cast<double>(i);
            item.bounds = {at, at, at + 50.0, at + 20.0};
            list.push_back(std::move(item));
        }
        doc.pages.make_mut(p).items = ItemList(std::move(list));
    }
    return doc;
}

// Ids spread evenly over the document (every page list is copied), or the first ones in document order
// (the fewest lists are copied).
std::vector<Id> chosen_ids(const Document& doc, std::size_t count, bool spread) {
    std::vector<Id> ids;
    const std::size_t total = doc.next_id - 1;
    const std::size_t step = spread ? std::max<std::size_t>(total / count, 1) : 1;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(1 + (i * step) % total);
    return ids;
}

// A drag of many selected items: each step moves them on a fresh copy of the document as it was.
void BM_MoveItems(benchmark::State& state) {
    const Document doc = shapes_document(bench::scaled(100000, kItemsPerPage));
    const std::vector<Id> ids = chosen_ids(doc, bench::scaled(1000), state.range(0) != 0);
    for (auto _ : state) {
        Document copy = clone_document(doc);
        move_items(copy, ids, 3.0, 4.0);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["items"] = static_cast<double>(doc.next_id - 1);
    state.counters["ids"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_MoveItems)->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An ellipse of four cubic arcs.
geometry::Path ellipse(double cx, double cy, double rx, double ry) {
    const double k = 0.5522847498;
    using geometry::CurveTo;
    return {geometry::MoveTo{{cx + rx, cy}},
            CurveTo{{cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}},
            CurveTo{{cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}},
            CurveTo{{cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}},
            CurveTo{{cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}},
            geometry::ClosePath{}};
}

// "Combine shapes" on a large selection: each ellipse overlaps its neighbours on a spiral.
void BM_UniteEllipses(benchmark::State& state) {
    std::vector<FilledPath> inputs;
    const std::size_t count = bench::scaled(500, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = static_cast<double>(i) * 0.35;
        const double radius = 20.0 + static_cast<double>(i) * 0.8;
        inputs.push_back(
            {ellipse(radius * std::cos(angle), radius * std::sin(angle), 18.0, 11.0), FillRule::NonZero});
    }
    std::size_t elements = 0;
    for (auto _ : state) {
        geometry::Path result = combine_paths(PathOp::Unite, inputs);
        elements = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["ellipses"] = static_cast<double>(inputs.size());
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_UniteEllipses)->Unit(benchmark::kMillisecond);

// Stories of ten-word paragraphs; one word in fifty holds the letter searched for.
StoryList word_stories(std::size_t words) {
    static const char* const kWords[] = {"the",  "quick", "brown", "fox", "jumps",
                                         "over", "idle",  "dog",   "and", "runs"};
    StoryList stories;
    Story story;
    std::string text;
    for (std::size_t w = 0; w < words; ++w) {
        if (!text.empty()) text += ' ';
        text += w % 50 == 49 ? "zebra" : kWords[w % 10];
        if (w % 10 == 9 || w + 1 == words) {
            story.blocks.emplace_back(new_paragraph(std::nullopt, text));
            text.clear();
        }
        if (story.blocks.size() == 1000 || w + 1 == words) {
            story.id = stories.size() + 1;
            stories.emplace_back(std::move(story));
            story = Story{};
        }
    }
    return stories;
}

// The find sheet's search for one letter over a long document.
void BM_FindOneLetter(benchmark::State& state) {
    const StoryList stories = word_stories(bench::scaled(1000000, 100));
    std::size_t matches = 0;
    for (auto _ : state) {
        auto found = find_matches(stories, "z", FindOptions{});
        matches = found ? found->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FindOneLetter)->Unit(benchmark::kMillisecond);

}  // namespace
