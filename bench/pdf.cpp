// Exporting the benchmark novel (1,100 threaded A4 pages) as PDF, from its composition and with it; then
// the engine's own PDF reading over a book-sized file made here in memory: 1,101 pages of text (the
// page count LibreOffice gives the novel), each page with its own embedded subset of one face, so the
// font-name repair renames 1,100 fonts; then opening it in the engine and rendering pages to PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "bench/novel_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/engine.hpp"
#include "pdf_engine/font_name_repair.hpp"
#include "pdf_engine/page_pictures.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "pdf_engine/pdf_file.hpp"
#include "text_engine/font_collection.hpp"

namespace {

struct Novel {
    layout::model::Document document;
    std::unique_ptr<layout::compose::LayoutContext> context;
    std::vector<layout::compose::ComposedStory> composition;
};

Novel& novel() {
    static Novel n = [] {
        Novel out;
        out.document = bench::novel_document(bench::scaled(1100, 3));
        out.context = std::make_unique<layout::compose::LayoutContext>(text_engine::scan_system_fonts());
        return out;
    }();
    return n;
}

pdf_engine::PdfOptions home_options() {
    pdf_engine::PdfOptions options;
    options.creator = "Folvane";
    options.fallback_title = "novel.pdf";
    options.creation_date = pdf_engine::PdfDate{2026, 1, 1, 0, 0, 0};
    options.bookmarks = true;
    return options;
}

void export_novel(benchmark::State& state, bool compose) {
    Novel& n = novel();
    if (!compose && n.composition.empty())
        n.composition = layout::scene::export_job_context(*n.context, "", n.document);
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (compose) {
            n.context->stories.clear();
            n.composition = layout::scene::export_job_context(*n.context, "", n.document);
        }
        auto file = pdf_engine::export_pdf(n.document, n.composition, home_options());
        if (!file) {
            state.SkipWithError(std::string(layout::model::export_error_text(file.error())).c_str());
            break;
        }
        bytes = file->size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["pages"] = static_cast<double>(n.document.pages.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The pages drawn as scenes and written as PDF with subset fonts, from a finished composition.
void BM_ExportNovelPdf(benchmark::State& state) {
    export_novel(state, false);
}
BENCHMARK(BM_ExportNovelPdf)->Unit(benchmark::kMillisecond);

// The same with composing the novel first, from an empty cache.
void BM_ComposeAndExportNovelPdf(benchmark::State& state) {
    export_novel(state, true);
}
BENCHMARK(BM_ComposeAndExportNovelPdf)->Unit(benchmark::kMillisecond);

std::string deflate_bytes(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 6);
    out.resize(size);
    return out;
}

// Pages of 45 lines of words in a standard font, each page naming its own font object "ABCDEF+Body".
std::string book(std::size_t pages) {
    std::string out = "%PDF-1.7\n";
    std::map<std::uint32_t, std::uint64_t> offsets;
    auto object = [&](std::uint32_t n, const std::string& body) {
        offsets[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p) kids += std::to_string(4 + p * 4) + " 0 R ";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    object(3, "<< /Type /FontDescriptor /FontName /Body /FontFile3 999999 0 R >>");
    for (std::size_t p = 0; p < pages; ++p) {
        const auto n = static_cast<std::uint32_t>(4 + p * 4);
        std::string content = "BT /F1 11 Tf 13 TL 57 780 Td\n";
        for (int line = 0; line < 45; ++line) {
            content += "(page " + std::to_string(p + 1) + " line " + std::to_string(line + 1) +
                       " the quick brown fox jumps over the lazy dog again) '\n";
        }
        content += "ET";
        const std::string packed = deflate_bytes(content);
        object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
                      std::to_string(n + 2) + " 0 R >> >> /Contents " + std::to_string(n + 1) + " 0 R >>");
        object(n + 1, "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n" +
                          packed + "\nendstream");
        std::string tag = "AAAAAA";
        for (std::size_t k = 0, v = p; k < 6; ++k, v /= 26) tag[k] = static_cast<char>('A' + v % 26);
        object(n + 2,
               "<< /Type /Font /Subtype /Type1 /BaseFont /" + tag +
                   "+Body /FirstChar 32 /LastChar 126 /FontDescriptor 3 0 R /Encoding /WinAnsiEncoding >>");
        object(n + 3, "<< /Producer (bench) >>");
    }
    const std::uint32_t size = offsets.rbegin()->first + 1;
    const std::uint64_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
    for (std::uint32_t n = 1; n < size; ++n) {
        char line[24];
        std::snprintf(line, sizeof line, "%010llu 00000 n\r\n", static_cast<unsigned long long>(offsets[n]));
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::size_t book_pages() {
    return bench::scaled(1101, 2);
}

void BM_OpenXref(benchmark::State& state) {
    const std::string file = book(book_pages());
    for (auto _ : state) {
        auto pdf = pdf_engine::open_pdf(file);
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_OpenXref)->Unit(benchmark::kMillisecond);

void BM_RepairFontNames(benchmark::State& state) {
    const std::string file = book(book_pages());
    std::size_t grown = 0;
    for (auto _ : state) {
        auto repaired = pdf_engine::repair_font_names(file);
        if (!repaired) state.SkipWithError("nothing was repaired");
        grown = repaired ? repaired->size() - file.size() : 0;
        benchmark::DoNotOptimize(repaired);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.counters["update_bytes"] = static_cast<double>(grown);
}
BENCHMARK(BM_RepairFontNames)->Unit(benchmark::kMillisecond);

// Opening the book in the engine (repair included) and rendering pages to PNG at 72 dpi.
void BM_EngineOpenAndRender(benchmark::State& state) {
    auto& engine = pdf_engine::Engine::process();
    if (auto error = engine.start()) {
        state.SkipWithError(error->to_string().c_str());
        return;
    }
    const std::string file = book(book_pages());
    const std::size_t rendered = bench::scaled(20, 1);
    const auto dir = std::filesystem::temp_directory_path() / ("bench_pdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        auto opened = pdf_engine::open_pdf_document(engine, file);
        if (!opened) {
            state.SkipWithError(opened.error().to_string().c_str());
            break;
        }
        pdf_engine::PagePicturesRequest request;
        request.document = opened->document_id;
        request.dpi = 72;
        for (std::size_t i = 0; i < rendered; ++i) {
            request.pages.push_back(static_cast<std::uint32_t>(i % opened->page_sizes.size()));
            request.files.push_back(dir / ("page" + std::to_string(i) + ".png"));
        }
        auto written = pdf_engine::export_page_pictures(engine, request);
        if (!written) state.SkipWithError(written.error().to_string().c_str());
        (void)pdf_engine::close_pdf_document(engine, opened->document_id);
    }
    std::filesystem::remove_all(dir);
    state.counters["pages_rendered"] = static_cast<double>(rendered);
}
BENCHMARK(BM_EngineOpenAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
