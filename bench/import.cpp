// Importing the benchmark novel as Markdown, as HTML (pandoc's rendering of the same text, or
// simple paragraphs when pandoc is missing) and as DOCX (pandoc's, skipped without pandoc).
// Figures are MB of input per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "docimport/docx_import.hpp"
#include "docimport/html_import.hpp"
#include "docimport/markdown_import.hpp"

namespace {

constexpr std::size_t kNovelBytes = 3159009;

std::string run_capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}

// Pseudo-English chapters of the same shape, when the shared generator is not beside the clone.
std::string generated_novel() {
    static constexpr const char* kWords[] = {"the",   "garden", "of",      "quiet",  "river", "stone",
                                             "and",   "light",  "morning", "walked", "under", "old",
                                             "trees", "letter", "she",     "found"};
    std::mt19937 random(7);
    std::string out;
    for (int chapter = 1; chapter <= 40; ++chapter) {
        out += "# Chapter " + std::to_string(chapter) + "\n\n";
        for (int p = 0; p < 150; ++p) {
            const int words = 40 + static_cast<int>(random() % 100);
            for (int w = 0; w < words; ++w) {
                out += kWords[random() % std::size(kWords)];
                out += (w + 1 == words) ? ".\n\n" : (random() % 12 == 0 ? ", " : " ");
            }
        }
    }
    return out;
}

// The novel cut to the benchmark's scale at a paragraph boundary.
const std::string& novel_markdown() {
    static const std::string text = [] {
        std::string full =
            run_capture("python3 '" FOLVANE_SOURCE_DIR "/../shared/bench/novel.py' 2>/dev/null");
        if (full.empty()) full = generated_novel();
        const std::size_t want = bench::scaled(kNovelBytes, 2048);
        if (want < full.size()) {
            const std::size_t cut = full.find("\n\n", want);
            if (cut != std::string::npos) full.resize(cut + 1);
        }
        return full;
    }();
    return text;
}

std::string escape_html(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string simple_html(const std::string& markdown) {
    std::istringstream in(markdown);
    std::string html;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (line.starts_with("# ")) {
            html += "<h1>" + escape_html(line.substr(2)) + "</h1>\n";
        } else {
            html += "<p>" + escape_html(line) + "</p>\n";
        }
    }
    return html;
}

const std::string& novel_html() {
    static const std::string html = [] {
        char path[] = "/tmp/folvane-bench-novel-XXXXXX";
        const int fd = mkstemp(path);
        std::string out;
        if (fd >= 0) {
            close(fd);
            std::ofstream(path, std::ios::binary) << novel_markdown();
            out = run_capture(std::string("pandoc -f markdown -t html '") + path + "' 2>/dev/null");
            std::remove(path);
        }
        return out.empty() ? simple_html(novel_markdown()) : out;
    }();
    return html;
}

// pandoc's DOCX of the novel at the benchmark's scale; empty when pandoc is missing.
const std::vector<std::uint8_t>& novel_docx() {
    static const std::vector<std::uint8_t> bytes = [] {
        char dir[] = "/tmp/folvane-bench-docx-XXXXXX";
        std::vector<std::uint8_t> out;
        if (mkdtemp(dir) == nullptr) return out;
        const std::string source = std::string(dir) + "/novel.md";
        const std::string target = std::string(dir) + "/novel.docx";
        std::ofstream(source, std::ios::binary) << novel_markdown();
        const std::string command = "pandoc -f markdown '" + source + "' -o '" + target + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(target, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(source.c_str());
        std::remove(target.c_str());
        std::remove(dir);
        return out;
    }();
    return bytes;
}

void report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * bytes) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ImportMarkdown(benchmark::State& state) {
    const std::string& text = novel_markdown();
    for (auto _ : state) {
        auto result = docimport::import_markdown(text);
        if (!result) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result);
    }
    report(state, text.size());
}
BENCHMARK(BM_ImportMarkdown)->Unit(benchmark::kMillisecond);

void BM_ImportHtml(benchmark::State& state) {
    const std::string& html = novel_html();
    for (auto _ : state) {
        auto result = docimport::import_html(html);
        if (!result) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result);
    }
    report(state, html.size());
}
BENCHMARK(BM_ImportHtml)->Unit(benchmark::kMillisecond);

void BM_ImportDocx(benchmark::State& state) {
    const std::vector<std::uint8_t>& docx = novel_docx();
    if (docx.empty()) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    for (auto _ : state) {
        auto result = docimport::import_docx(docx);
        if (!result) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result);
    }
    report(state, docx.size());
    state.counters["seconds_per_import"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportDocx)->Unit(benchmark::kMillisecond);

}  // namespace
