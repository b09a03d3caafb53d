// Rasterising a text-heavy A4 page at 150 dpi, whole and as one 512 × 512 canvas tile. The page holds
// a frame, a gradient band and about 70 lines of serif text set as glyph runs. The glyph caches (outlines
// and coverage masks) are warm, as they are for the canvas after its first frame; the cold tile starts
// each time from an empty cache, as the first tile of a newly opened document does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "layout/scene/page_raster.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"

namespace {

using namespace layout::scene;
using geometry::ClosePath;
using geometry::LineTo;
using geometry::MoveTo;
using layout::model::Color;
using layout::model::Process;
using layout::model::Rgb;

constexpr double kDpi = 150.0;
constexpr double kA4Width = 595.276;
constexpr double kA4Height = 841.89;

const char* const kText =
    "The quick brown fox jumps over the lazy dog while the printer waits for the last proofs of the "
    "autumn catalogue, and every column of the page is set in ten point type on a twelve point grid. ";

text_engine::FontHandle body_font() {
    static text_engine::FontCollection collection = text_engine::scan_system_fonts();
    layout::model::TextFormat format;
    format.font.family = "Liberation Serif";
    format.size = 10.0f;
    return text_engine::find_font(collection, format);
}

std::shared_ptr<const PageScene> text_page(std::size_t lines) {
    auto scene = std::make_shared<PageScene>();
    scene->width = kA4Width;
    scene->height = kA4Height;
    scene->bleed_box = {-8.5, -8.5, kA4Width + 8.5, kA4Height + 8.5};
    const Path frame{MoveTo{{36, 36}}, LineTo{{559, 36}}, LineTo{{559, 806}}, LineTo{{36, 806}}, ClosePath{}};
    scene->nodes.push_back(PathNode{frame,
                                    SceneStroke{{}, SolidPaint{Process{Rgb{0.2f, 0.2f, 0.2f}}}, 0.5, false},
                                    SolidPaint{Process{Rgb{0.98f, 0.97f, 0.94f}}}});
    GradientPaint band{
        {SceneStop{0, Process{Rgb{0.9f, 0.3f, 0.1f}}}, SceneStop{1, Process{Rgb{0.1f, 0.3f, 0.9f}}}},
        {36, 0},
        {559, 0},
        false};
    scene->nodes.push_back(
        PathNode{Path{MoveTo{{36, 40}}, LineTo{{559, 40}}, LineTo{{559, 60}}, LineTo{{36, 60}}, ClosePath{}},
                 std::nullopt, band});
    const text_engine::FontHandle font = body_font();
    const std::string text = std::string(kText) + kText;
    for (std::size_t line = 0; line < lines; ++line) {
        GlyphRunNode run;
        run.font = font;
        run.font_size = 10.0f;
        run.color = Process{Rgb{0.05f, 0.05f, 0.05f}};
        float x = 40.0f;
        const float y = 80.0f + 10.5f * static_cast<float>(line);
        for (std::size_t i = line % 7; i < text.size() && x < 555.0f; ++i) {
            const auto glyph =
                font ? text_engine::glyph_for_char(font, static_cast<unsigned char>(text[i])) : std::nullopt;
            if (glyph) run.add_glyph(*glyph, x, y, std::string_view(&text[i], 1));
            x += text[i] == ' ' ? 2.5f : 4.6f;
        }
        scene->nodes.push_back(std::move(run));
    }
    return scene;
}

void BM_PageAt150Dpi(benchmark::State& state) {
    const auto scene = text_page(bench::scaled(70, 2));
    RasterCache cache;
    const double k = kDpi / 72.0;
    const auto width = static_cast<std::uint16_t>(std::ceil(kA4Width * k));
    const auto height = static_cast<std::uint16_t>(std::ceil(kA4Height * k));
    const std::vector<PlacedPage> pages{PlacedPage{{0, 0, kA4Width, kA4Height, 0, 0}, scene}};
    for (auto _ : state) {
        Pixmap pixmap =
            render_pages_rgba(pages, std::nullopt, true, cache, Affine::scale(k, k), width, height);
        benchmark::DoNotOptimize(pixmap.pixels.data());
    }
    state.counters["glyph_runs"] = static_cast<double>(scene->nodes.size() - 2);
}
BENCHMARK(BM_PageAt150Dpi)->Unit(benchmark::kMillisecond);

void BM_Tile512(benchmark::State& state) {
    TileSource source;
    source.pages = {PlacedPage{{0, 0, kA4Width, kA4Height, 0, 0}, text_page(bench::scaled(70, 2))}};
    source.cache = std::make_shared<RasterCache>();
    const double k = kDpi / 72.0;
    // The tile over the text at the page's upper left, inside the frame.
    const TileRequest request{Affine::translate(-30 * k, -60 * k) * Affine::scale(k, k), 512};
    for (auto _ : state) {
        auto tile = render_canvas_tile(source, request, nullptr);
        benchmark::DoNotOptimize(tile);
    }
}
BENCHMARK(BM_Tile512)->Unit(benchmark::kMillisecond);

void BM_Tile512Cold(benchmark::State& state) {
    TileSource source;
    source.pages = {PlacedPage{{0, 0, kA4Width, kA4Height, 0, 0}, text_page(bench::scaled(70, 2))}};
    const double k = kDpi / 72.0;
    const TileRequest request{Affine::translate(-30 * k, -60 * k) * Affine::scale(k, k), 512};
    for (auto _ : state) {
        source.cache = std::make_shared<RasterCache>();
        auto tile = render_canvas_tile(source, request, nullptr);
        benchmark::DoNotOptimize(tile);
    }
}
BENCHMARK(BM_Tile512Cold)->Unit(benchmark::kMillisecond);

}  // namespace
