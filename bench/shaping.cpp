// Shaping whole paragraphs, itemisation and font fallback included: the paragraphs of the benchmark
// novel, and a mixed-script text of 20,000 words. Reports glyphs per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/shape_paragraph.hpp"

namespace {

using text_engine::ParagraphInput;

text_engine::FontCollection& fonts() {
    static text_engine::FontCollection collection = text_engine::scan_system_fonts();
    return collection;
}

std::vector<std::string> run_novel_script(const std::string& script) {
    std::vector<std::string> lines;
    std::string command = "python3 '" + script + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    if (pclose(pipe) != 0) lines.clear();
    return lines;
}

// Where the shared novel is missing, paragraphs of the same shape from a fixed word list.
std::vector<std::string> generated_paragraphs(std::size_t count) {
    static const char* words[] = {"the",    "harbour", "lantern", "quietly", "across", "winter", "garden",
                                  "letter", "over",    "before",  "silver",  "river",  "of",     "and",
                                  "window", "morning", "she",     "walked",  "never",  "stone"};
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < count; ++p) {
        std::string text;
        std::size_t n = 40 + random() % 100;
        for (std::size_t w = 0; w < n; ++w) {
            if (!text.empty()) text += (w % 12 == 0) ? ". " : " ";
            text += words[random() % std::size(words)];
        }
        out.push_back(text + ".");
    }
    return out;
}

const std::vector<std::string>& novel_paragraphs() {
    static const std::vector<std::string> paragraphs = [] {
        std::filesystem::path script =
            std::filesystem::path(FOLVANE_SOURCE_DIR) / ".." / "shared" / "bench" / "novel.py";
        std::vector<std::string> lines;
        if (std::filesystem::exists(script)) lines = run_novel_script(script.string());
        if (lines.empty()) lines = generated_paragraphs(6040);
        lines.resize(std::min(lines.size(), bench::scaled(lines.size(), 4)));
        return lines;
    }();
    return paragraphs;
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
    shape_all(state, novel_paragraphs());
}
BENCHMARK(BM_ShapeNovelParagraphs)->Unit(benchmark::kMillisecond);

void BM_ShapeMixedScripts(benchmark::State& state) {
    shape_all(state, mixed_paragraphs());
}
BENCHMARK(BM_ShapeMixedScripts)->Unit(benchmark::kMillisecond);

}  // namespace
