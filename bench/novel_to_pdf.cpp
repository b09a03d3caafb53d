// The benchmark novel from its Markdown file to a PDF file, as one process, so that it is timed whole as
// pdfTeX is: reading the file, the font list, composition, export and writing the PDF.
// Usage: novel_to_pdf NOVEL.md OUT.pdf
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "bench/novel_pdf_job.hpp"
#include "color_management/color_context.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: novel_to_pdf NOVEL.md OUT.pdf\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "novel_to_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    // The font list is read while the text is: neither needs the other.
    auto fonts = std::async(std::launch::async, text_engine::scan_system_fonts);
    // So is the CMYK profile that the text's black converts through, as the window has it once it has
    // drawn a page; otherwise every page drawn first waits for it.
    auto cmyk = std::async(std::launch::async, color_management::default_cmyk_context);
    const layout::model::Document document = [&] {
        // Every line that is not blank is a paragraph, headings too, as the benchmarks set them.
        std::vector<std::string> paragraphs;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) paragraphs.push_back(std::move(line));
        return bench::novel_pdf_document(paragraphs);
    }();
    const auto composition = bench::novel_pdf_composition(document, fonts.get());
    if (composition.empty() || composition.front().overset) {
        std::fprintf(stderr, "novel_to_pdf: the novel does not fit its pages\n");
        return 1;
    }
    cmyk.wait();
    auto file = pdf_engine::export_pdf(document, composition, bench::novel_pdf_options(composition));
    if (!file) {
        std::fprintf(stderr, "novel_to_pdf: %s\n",
                     std::string(layout::model::export_error_text(file.error())).c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(file->data(), static_cast<std::streamsize>(file->size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "novel_to_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    // The process ends with the file written: its memory goes back to the system whole, so the
    // composition and the document are not taken apart object by object first.
    std::_Exit(0);
}
