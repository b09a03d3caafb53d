// Opening files through the dispatcher: the large document of the content benchmarks saved as a document
// file, and the benchmark novel as a DOCX that becomes a new document flowed onto its pages.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/large_document.hpp"
#include "bench/novel_docx.hpp"
#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "quirel_app/document/open_dispatch.hpp"

namespace {

// A folder of the benchmark's own, removed at exit.
const std::filesystem::path& work_dir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "folvane-bench-open-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()) != nullptr ? pattern : std::string());
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
        }
    } cleanup;
    return dir;
}

struct SavedDocument {
    std::filesystem::path path;
    std::uint64_t content_bytes = 0;  // the JSON and the pictures
};

const SavedDocument& saved_document() {
    static const SavedDocument saved = [] {
        SavedDocument out;
        auto content =
            doc_format::write_content(doc_format::document_from_layout(bench::large_document()), {});
        if (!content) return out;
        out.content_bytes = content->content.size();
        for (const auto& [id, chunk] : content->chunks)
            out.content_bytes += chunk.bytes ? chunk.bytes->size() : 0;
        auto contents = doc::package_contents_from(std::move(*content));
        const auto path = work_dir() / "large.qrld";
        if (contents && doc::write_document_package(path, *contents, nullptr, false)) out.path = path;
        return out;
    }();
    return saved;
}

const std::filesystem::path& novel_docx() {
    static const std::filesystem::path path = bench::write_novel_docx(work_dir());
    return path;
}

// The peak counter is the high-water mark reached while opening, above the resident size before it, per
// byte of content. Timed by the clock: the unpacking and the hashing run on several threads.
void BM_OpenDocumentFile(benchmark::State& state) {
    const SavedDocument& saved = saved_document();
    if (saved.path.empty()) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    const auto file_bytes = std::filesystem::file_size(saved.path);
    double peak_ratio = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts the high-water mark
        const std::size_t before = bench::status_bytes("VmRSS:");
        state.ResumeTiming();
        {
            auto session = quirel_app::document::open_file_dispatch(saved.path);
            if (!session) state.SkipWithError("not opened");
            benchmark::DoNotOptimize(session);
            state.PauseTiming();
            const std::size_t peak = bench::status_bytes("VmHWM:");
            peak_ratio = peak > before
                             ? static_cast<double>(peak - before) / static_cast<double>(saved.content_bytes)
                             : 0.0;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * saved.content_bytes));
    state.counters["file_MB"] = static_cast<double>(file_bytes) / 1e6;
    state.counters["content_MB"] = static_cast<double>(saved.content_bytes) / 1e6;
    state.counters["peak_per_content_byte"] = peak_ratio;
}
BENCHMARK(BM_OpenDocumentFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenNovelDocx(benchmark::State& state) {
    const std::filesystem::path path = novel_docx();
    if (path.empty()) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    std::size_t pages = 0;
    for (auto _ : state) {
        auto session = quirel_app::document::open_file_dispatch(path);
        if (!session) {
            state.SkipWithError("not opened");
            break;
        }
        pages = session->history.current_state().layout.pages.size();
        benchmark::DoNotOptimize(session);
    }
    state.counters["docx_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_OpenNovelDocx)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
