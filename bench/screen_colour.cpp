// Screen colours of document colours as the tile renderer asks for them: 1,000 CMYK colours looked up
// again and again (warm, on one and on eight threads at once), and colours never seen before, each going
// through colour management (cold).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "bench/bench_main.hpp"
#include "color_management/screen_colors.hpp"

namespace {

using layout::model::Cmyk;
using layout::model::Color;
using layout::model::Process;

std::vector<Color> palette() {
    const std::size_t count = bench::scaled(1000, 10);
    std::vector<Color> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        out.push_back(Process{Cmyk{f, 1.0f - f, 0.25f + f / 2.0f, 0.1f}});
    }
    return out;
}

void BM_WarmLookup(benchmark::State& state) {
    static const std::vector<Color> colours = palette();
    for (const Color& colour : colours) benchmark::DoNotOptimize(color_management::display_rgb(colour));
    for (auto _ : state) {
        for (const Color& colour : colours) benchmark::DoNotOptimize(color_management::display_rgb(colour));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}
BENCHMARK(BM_WarmLookup)->Threads(1)->Threads(8)->UseRealTime();

void BM_ColdConversion(benchmark::State& state) {
    static std::atomic<std::uint32_t> next{0};
    for (auto _ : state) {
        // A colour never asked for before: the cache either misses or no longer stores.
        const float f = static_cast<float>(next.fetch_add(1)) * 1e-7f;
        benchmark::DoNotOptimize(color_management::display_rgb(Process{Cmyk{0.5f, f, 0.3f, 0.2f}}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColdConversion);

}  // namespace
