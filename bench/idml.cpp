// Refusing an IDML package of more page items than the reader takes: 200,001 minimal rectangles in one
// spread part (about 11 MB of XML). Reports the time to the refusal and the peak memory it added.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "archive/zip_writer.hpp"
#include "bench/bench_main.hpp"
#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_reader.hpp"

namespace {

std::vector<std::byte> rectangles_package(std::size_t count) {
    const std::string ns = "http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging";
    std::string spread = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:Spread xmlns:idPkg=\"{}\"><Spread Self=\"sp\">"
        "<Page Self=\"pg\" GeometricBounds=\"0 0 800 600\"/>\n",
        ns);
    for (std::size_t i = 0; i < count; ++i)
        spread += fmt::format("<Rectangle Self=\"u{}\" ItemTransform=\"1 0 0 1 {} 0\"/>\n", i, i % 500);
    spread += "</Spread></idPkg:Spread>\n";
    const std::string designmap = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns:idPkg=\"{}\"><idPkg:Spread "
        "src=\"Spreads/Spread_sp.xml\"/></Document>",
        ns);
    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    (void)writer.add("designmap.xml", std::as_bytes(std::span(designmap.data(), designmap.size())));
    (void)writer.add("Spreads/Spread_sp.xml", std::as_bytes(std::span(spread.data(), spread.size())));
    (void)writer.finish();
    return sink.take();
}

// At full scale the package holds one rectangle more than the reader takes, and is refused.
void BM_RefuseTooManyRectangles(benchmark::State& state) {
    const std::size_t count = bench::scaled(layout::idml::kMaxItems + 1);
    const std::vector<std::byte> package = rectangles_package(count);
    double peak_mb = 0.0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::byte> copy = package;
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts the high-water mark
        const std::size_t before = bench::status_bytes("VmRSS:");
        state.ResumeTiming();
        auto read = layout::idml::read_idml(std::move(copy));
        state.PauseTiming();
        const std::size_t peak = bench::status_bytes("VmHWM:");
        peak_mb = peak > before ? static_cast<double>(peak - before) / 1e6 : 0.0;
        refused = !read && read.error() == layout::idml::IdmlError::TooLarge;
        benchmark::DoNotOptimize(read);
        read = {};
        state.ResumeTiming();
    }
    state.counters["rectangles"] = static_cast<double>(count);
    state.counters["package_MB"] = static_cast<double>(package.size()) / 1e6;
    state.counters["peak_MB"] = peak_mb;
    state.counters["refused"] = refused ? 1.0 : 0.0;
    if (count > layout::idml::kMaxItems && !refused) state.SkipWithError("the package was not refused");
}
BENCHMARK(BM_RefuseTooManyRectangles)->Unit(benchmark::kMillisecond);

}  // namespace
