// Data merge of 1,000 records into a page of ten text frames, each with two placeholders: the pages
// duplicated, their stories filled and the template page removed.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/extras/data_merge.hpp"

namespace {

using namespace quirel_app::editor::extras;

layout::model::Document merge_page() {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(1);
    d.next_id = 100;
    for (int i = 0; i < 10; ++i) {
        const double y = 60.0 * i;
        layout::model::new_story_frame(d, layout::model::PageTarget{0}, {40, 40 + y, 500, 90 + y},
                                       {layout::model::new_paragraph(std::nullopt,
                                                                     "Dear <<Name>>, your order from \xC2\xAB"
                                                                     "City\xC2\xBB.")},
                                       0);
    }
    return d;
}

MergeTable records(std::size_t n) {
    MergeTable table = {{"Name", "City"}};
    for (std::size_t r = 0; r < n; ++r)
        table.push_back({"Person " + std::to_string(r), "Town " + std::to_string(r)});
    return table;
}

void BM_DataMerge(benchmark::State& state) {
    const layout::model::Document page = merge_page();
    const MergeTable table = records(bench::scaled(1000));
    for (auto _ : state) {
        layout::model::Document d = page;
        const MergeResult result = merge_pages(d, 0, table, false);
        benchmark::DoNotOptimize(result);
        if (result.outcome != MergeOutcome::Made) state.SkipWithError("merge refused");
    }
    state.counters["records"] = static_cast<double>(table.size() - 1);
}
BENCHMARK(BM_DataMerge)->Unit(benchmark::kMillisecond);

}  // namespace
