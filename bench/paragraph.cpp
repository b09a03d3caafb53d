// Breaking and placing the paragraphs of the benchmark novel: break items with hyphenation, total-fit
// breaking, line slots and glyph placement, on paragraphs shaped before the timed part. Reports
// paragraphs per second, with the hyphenation cache warm and cold.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/novel_text.hpp"
#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/frame_regions.hpp"
#include "text_engine/hyphenation.hpp"
#include "text_engine/paragraph_layout.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/word_check.hpp"

namespace {

using text_engine::ParagraphInput;
using text_engine::ShapedParagraph;

text_engine::FontCollection& fonts() {
    static text_engine::FontCollection collection = text_engine::scan_system_fonts();
    return collection;
}

struct Novel {
    std::vector<ParagraphInput> inputs;
    std::vector<ShapedParagraph> shaped;
    text_engine::HyphenationCache cache;
};

Novel& novel() {
    static Novel n = [] {
        Novel out;
        layout::model::TextFormat format;
        const char* family = std::getenv("FOLVANE_BENCH_FAMILY");
        format.font.family = family != nullptr ? family : "Liberation Serif";
        format.size = 10.0f;
        for (const auto& text : bench::novel_paragraphs()) {
            ParagraphInput p;
            p.style.align = layout::model::Align::justify(layout::model::AlignKind::Left);
            p.style.leading = layout::model::Leading::automatic(1.2f);
            p.style.default_tab = 36.0f;
            p.style.spacing = {0.8f, 1.0f, 1.33f, 0.0f, 0.05f};
            p.style.hyphenation = {true, 5, 2, 2, 3, false, 50.0f};
            p.style.indent_first = 12.0f;
            text_engine::push_styled_text(p, text, format);
            out.shaped.push_back(text_engine::shape_paragraph(p, fonts()));
            // The cache a long-lived layout context would hold after the first composition.
            for (const auto& [a, b] : text_engine::word_ranges(text)) {
                std::string word = text.substr(a, b - a);
                std::string lower = word;
                for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
                out.cache.store({"en", lower}, text_engine::hyphenation_points(lower, "en"));
            }
            out.inputs.push_back(std::move(p));
        }
        return out;
    }();
    return n;
}

void break_and_place(benchmark::State& state, bool warm_cache) {
    Novel& n = novel();
    text_engine::Frame frame;
    frame.shape = text_engine::FrameRect{0.0, 0.0, 300.0, 0.0};
    frame.auto_height = true;
    auto regions = text_engine::frame_column_regions({frame});
    text_engine::HyphenationContext hyphenation{warm_cache ? &n.cache : nullptr, "en-GB"};
    std::size_t laid = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n.inputs.size(); ++i) {
            text_engine::LayoutResult result;
            text_engine::LayoutCursor cursor;
            text_engine::layout_shaped_paragraph(i, n.inputs[i], n.shaped[i], regions, cursor, 0.0f,
                                                 text_engine::RelayoutRequest{}, fonts(), hyphenation,
                                                 result);
            lines += result.lines.size();
            benchmark::DoNotOptimize(result);
        }
        laid += n.inputs.size();
    }
    state.counters["paragraphs_per_second"] =
        benchmark::Counter(static_cast<double>(laid), benchmark::Counter::kIsRate);
    state.counters["lines_per_paragraph"] =
        static_cast<double>(lines) / static_cast<double>(std::max<std::size_t>(laid, 1));
    state.counters["paragraphs"] = static_cast<double>(n.inputs.size());
}

void BM_BreakAndPlaceNovel(benchmark::State& state) {
    break_and_place(state, true);
}
BENCHMARK(BM_BreakAndPlaceNovel)->Unit(benchmark::kMillisecond);

void BM_BreakAndPlaceNovelColdHyphenationCache(benchmark::State& state) {
    break_and_place(state, false);
}
BENCHMARK(BM_BreakAndPlaceNovelColdHyphenationCache)->Unit(benchmark::kMillisecond);

}  // namespace
