// The all-inks check of an A4 page with two spot inks at 480 pixels wide (seven renders), and a
// 20-page A4 PNG export at 300 dpi through the PDF engine.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "layout/model/default_document.hpp"
#include "layout/scene/path_tools.hpp"
#include "pdf_engine/engine.hpp"
#include "quirel_app/editor/export/export_pictures.hpp"
#include "quirel_app/editor/ink_plates/plate_render.hpp"

namespace {

namespace model = layout::model;
namespace scene = layout::scene;

constexpr double a4_width = 595.276;
constexpr double a4_height = 841.89;

// Overlapping boxes in process colours and in the two spot inks over the whole page.
std::shared_ptr<const scene::PageScene> inked_a4_page(std::size_t boxes) {
    auto page = std::make_shared<scene::PageScene>();
    page->width = a4_width;
    page->height = a4_height;
    const model::Process cmyk = model::Cmyk{0.8f, 0.7f, 0.6f, 0.9f};
    const std::vector<model::Color> colors{model::Color(cmyk),
                                           model::Spot{"Gold", 1.0f, model::Cmyk{0, 0.2f, 0.8f, 0.1f}},
                                           model::Spot{"Silver", 0.6f, model::Cmyk{0, 0, 0, 0.4f}},
                                           model::Color(model::Process{model::Cmyk{0.3f, 0, 0, 0}})};
    for (std::size_t i = 0; i < boxes; ++i) {
        const double x = static_cast<double>(i % 10) * a4_width / 12;
        const double y = static_cast<double>(i / 10 % 14) * a4_height / 16;
        scene::PathNode path;
        path.path = scene::rectangle_path({x, y, x + a4_width / 5, y + a4_height / 7});
        path.fill = scene::SolidPaint{colors[i % colors.size()]};
        page->nodes.push_back(std::move(path));
    }
    return page;
}

void BM_AllInksCheck(benchmark::State& state) {
    const quirel_app::editor::ink_plates::PlateJobInput input{
        {"Gold", "Silver"}, quirel_app::editor::AllInks{}, inked_a4_page(bench::scaled(140, 4))};
    for (auto _ : state) {
        auto picture = quirel_app::editor::ink_plates::plate_render_job(input);
        if (!picture) state.SkipWithError("a render failed");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_AllInksCheck)->Unit(benchmark::kMillisecond);

void BM_PngExportA4(benchmark::State& state) {
    if (auto error = pdf_engine::Engine::process().start()) {
        state.SkipWithError(error->to_string().c_str());
        return;
    }
    const std::size_t pages = bench::scaled(20);
    quirel_app::editor::ExportInput input;
    input.document = model::default_styles(model::Setup{});
    input.document.pages.resize(pages);
    for (std::size_t page = 0; page < pages; ++page) {
        model::Page& own = input.document.pages.make_mut(page);
        own.size = model::PageSize{a4_width, a4_height};
    }
    input.request.kind = quirel_app::editor::ExportKind::png;
    // A tiny scale renders at the lowest resolution, so ./test stays quick.
    input.request.resolution = bench::scale() >= 1.0 ? 300 : 36;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("folvane-bench-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    input.target = folder / "Page.png";
    for (auto _ : state) {
        auto outcome = quirel_app::editor::export_pictures(input);
        if (!std::holds_alternative<quirel_app::editor::ExportWritten>(outcome))
            state.SkipWithError("the export failed");
    }
    state.counters["pages"] = static_cast<double>(pages);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PngExportA4)->Unit(benchmark::kMillisecond);

}  // namespace
