// Shaping whole paragraphs, itemisation and font fallback included: the paragraphs of the benchmark
// novel, and a mixed-script text of 20,000 words. Reports glyphs per second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/novel_text.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/shape_paragraph.hpp"

namespace {

using text_engine::ParagraphInput;

text_engine::FontCollection& fonts() {
    static text_engine::FontCollection collection = text_engine::scan_system_fonts();
    return collection;
}

// 20,000 words cycling through scripts, in paragraphs of 50 words.
const std::vector<std::string>& mixed_paragraphs() {
    static const std::vector<std::string> paragraphs = [] {
        static const char* words[] = {
            "shaping", "Ταχύτητα",   "скорость", "سرعة",  "מהירות", "गति",  "速度", "速さ",
            "속도",    "\U0001F680", "1234",     "naïve", "ﬁnesse", "café", "ঘর",   "வேகம்",
        };
        std::vector<std::string> out;
        std::size_t total = bench::scaled(20000, 50);
        std::string text;
        for (std::size_t w = 0; w < total; ++w) {
            if (!text.empty()) text += ' ';
            text += words[(w * 7 + w / 16) % std::size(words)];
            if ((w + 1) % 50 == 0) {
                out.push_back(std::move(text));
                text.clear();
            }
        }
        if (!text.empty()) out.push_back(std::move(text));
        return out;
    }();
    return paragraphs;
}

std::vector<ParagraphInput> inputs(const std::vector<std::string>& texts) {
    layout::model::TextFormat format;
    const char* family = std::getenv("FOLVANE_BENCH_FAMILY");
    format.font.family = family != nullptr ? family : "Liberation Serif";
    format.size = 11.0f;
    std::vector<ParagraphInput> out;
    for (const auto& t : texts) {
        ParagraphInput p;
        text_engine::push_styled_text(p, t, format);
        out.push_back(std::move(p));
    }
    return out;
}

void shape_all(benchmark::State& state, const std::vector<std::string>& texts) {
    auto paragraphs = inputs(texts);
    auto& collection = fonts();
    for (const auto& p : paragraphs) text_engine::shape_paragraph(p, collection);  // warm the caches
    std::size_t glyphs = 0;
    for (auto _ : state) {
        for (const auto& p : paragraphs) {
            auto shaped = text_engine::shape_paragraph(p, collection);
            for (const auto& run : shaped.runs) glyphs += run.glyphs.size();
            benchmark::DoNotOptimize(shaped);
        }
    }
    state.counters["glyphs_per_second"] =
        benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
    state.counters["paragraphs"] = static_cast<double>(paragraphs.size());
}

void BM_ShapeNovelParagraphs(benchmark::State& state) {
    shape_all(state, bench::novel_paragraphs());
}
BENCHMARK(BM_ShapeNovelParagraphs)->Unit(benchmark::kMillisecond);

void BM_ShapeMixedScripts(benchmark::State& state) {
    shape_all(state, mixed_paragraphs());
}
BENCHMARK(BM_ShapeMixedScripts)->Unit(benchmark::kMillisecond);

}  // namespace
