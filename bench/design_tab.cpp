// The Design tab's two document-wide buttons: making a 2,000-paragraph story of the benchmark novel smaller
// until it fits its 20 pages (at most 12 passes, each composing the document), and deleting the unused
// swatches of a document of 20,000 items and 1,000 swatches, half of them named by a fill.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "bench/novel_document.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/design/story_fitting.hpp"
#include "quirel_app/editor/design/swatch_controls.hpp"
#include "text_engine/font_collection.hpp"

namespace {

using namespace layout;

model::Document long_story_document() {
    model::Document document = bench::novel_document(bench::scaled(20, 1));
    model::Story& story = document.stories.make_mut(0).make_mut();
    const model::BlockList novel = story.blocks;
    const std::size_t paragraphs = bench::scaled(2000, 40);
    story.blocks.clear();
    while (story.blocks.size() < paragraphs)
        story.blocks.push_back(novel[story.blocks.size() % novel.size()]);
    return document;
}

void shrink_to_fit(benchmark::State& state) {
    static const model::Document document = long_story_document();
    compose::LayoutContext context(text_engine::scan_system_fonts());
    std::size_t passes = 0;
    for (auto _ : state) {
        model::Document copy = document;
        passes = quirel_app::editor::design::shrink_story_to_fit(context, "Novel", copy, bench::kNovelStory);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(shrink_to_fit)->Unit(benchmark::kMillisecond);

model::Document swatch_document() {
    model::Document document = model::default_styles(model::Setup{});
    const std::size_t swatches = bench::scaled(1000, 4);
    const std::size_t items = bench::scaled(20000, 8);
    document.swatches = {};
    for (std::size_t i = 0; i < swatches; ++i)
        document.swatches.swatches.push_back(
            {i + 2, "Swatch " + std::to_string(i), model::Process{model::Rgb{}}});
    const std::size_t per_page = 100;
    document.pages.resize((items + per_page - 1) / per_page);
    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        std::vector<model::Item> list;
        for (std::size_t i = page * per_page; i < std::min(items, (page + 1) * per_page); ++i) {
            model::Item item;
            item.id = 10000 + i;
            item.kind = model::Shape{model::Rectangle{}};
            item.appearance.fill = model::Solid{model::SwatchRef{2 + i % (swatches / 2)}, 1.0f};
            list.push_back(std::move(item));
        }
        document.pages.make_mut(page).items = model::ItemList(std::move(list));
    }
    return document;
}

void delete_unused_swatches(benchmark::State& state) {
    static const model::Document document = swatch_document();
    std::size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model::Document copy = document;
        state.ResumeTiming();
        removed = quirel_app::editor::design::delete_unused_swatches(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["removed"] = static_cast<double>(removed);
}
BENCHMARK(delete_unused_swatches)->Unit(benchmark::kMillisecond);

}  // namespace
