// The benchmark novel's text once, Liberation Serif 10 pt justified and hyphenated in one A4 frame a
// page, from text to a PDF file in one process: the font list, composition, export and writing the
// file. Reports wall and CPU time, peak resident memory, and the page content's uncompressed bytes over
// the glyphs it shows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/novel_pdf_job.hpp"
#include "bench/novel_text.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string inflate(std::string_view packed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// The uncompressed bytes of every page's content stream, found through the pages' /Contents.
std::size_t content_bytes(const std::string& file) {
    std::size_t total = 0;
    for (std::size_t at = file.find("/Contents "); at != std::string::npos;
         at = file.find("/Contents ", at + 1)) {
        const std::string number = file.substr(at + 10, file.find(' ', at + 10) - (at + 10));
        const std::size_t object = file.find("\n" + number + " 0 obj\n");
        if (object == std::string::npos) continue;
        const std::size_t data = file.find("\nstream\n", object) + 8;
        const std::size_t end = file.find("\nendstream", data);
        total += inflate(std::string_view(file).substr(data, end - data)).size();
    }
    return total;
}

std::size_t glyph_count(const std::vector<layout::compose::ComposedStory>& composition) {
    std::size_t glyphs = 0;
    for (const auto& story : composition)
        for (const auto& entry : story.lines)
            for (const auto& run : entry.line.glyph_runs) glyphs += run.glyphs.size();
    return glyphs;
}

void BM_NovelToPdf(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("folvane-novel-" + std::to_string(getpid()) + ".pdf");
    std::size_t pages = 0, glyphs = 0, bytes = 0, content = 0;
    double compose_s = 0, export_s = 0, export_cpu_s = 0, compose_rss = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const layout::model::Document document = bench::novel_pdf_document(bench::novel_paragraphs());
        const auto composition = bench::novel_pdf_composition(document, text_engine::scan_system_fonts());
        if (composition.empty() || composition.front().overset) {
            state.SkipWithError("the novel does not fit its pages");
            break;
        }
        compose_s = seconds_since(start);
        compose_rss = peak_rss_mb();
        pdf_engine::PdfOptions options = bench::novel_pdf_options(composition);
        const Clock::time_point exported = Clock::now();
        const double export_cpu_start = cpu_seconds();
        auto file = pdf_engine::export_pdf(document, composition, options);
        if (!file) {
            state.SkipWithError(std::string(layout::model::export_error_text(file.error())).c_str());
            break;
        }
        std::ofstream(path, std::ios::binary).write(file->data(), static_cast<std::streamsize>(file->size()));
        export_s = seconds_since(exported);
        export_cpu_s = cpu_seconds() - export_cpu_start;
        state.PauseTiming();
        pages = options.pages.size();
        glyphs = glyph_count(composition);
        bytes = file->size();
        content = content_bytes(*file);
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["file_mb"] = static_cast<double>(bytes) / 1e6;
    state.counters["content_bytes_per_glyph"] = glyphs ? static_cast<double>(content) / glyphs : 0.0;
    state.counters["compose_s"] = compose_s;
    state.counters["export_s"] = export_s;
    state.counters["export_cpu_s"] = export_cpu_s;
    state.counters["compose_peak_rss_mb"] = compose_rss;
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_NovelToPdf)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
