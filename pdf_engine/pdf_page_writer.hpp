#pragma once

#include <tbb/enumerable_thread_specific.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/pdf_metadata.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_write_input.hpp"

namespace pdf_engine {

// What the document writer keeps of one page once its content is written: the stream compressed and
// what the page dictionary names.
struct WrittenPage {
    std::string packed;
    ResourceUsage usage;
    std::vector<LinkRecord> links;
    PdfRect media;
    PdfRect bleed;
    double width = 0;
    double height = 0;
};

// A page's content written on its own: the page and the resources it made, which hold the glyphs it
// showed and whatever else it would share with other pages.
struct PageDraft {
    WrittenPage page;
    PdfResources made;
    std::string head;  // the start of the content, for the document identifier
};

// Writes the pages of one file on any number of threads and takes them in page order, so that the
// file's bytes never depend on how many threads wrote it.
class PdfPageWriter {
  public:
    // `fonts` is the export's font list; it may grow between pages, while no page is being taken.
    PdfPageWriter(const std::vector<FontProgram>& fonts, bool pdfx);

    // What the pages written next may use: the metrics of every font listed so far and the first
    // `pictures` pictures.
    PdfResources page_resources(std::size_t pictures);

    // The content of one page, starting from `resources`; safe on any thread.
    PageDraft write(const PdfPage& page, PdfResources resources) const;

    // Takes the next page in order. A page that made shading, forms, graphics states or separations
    // other than those the file already numbers the same way is written again against the file's own.
    void take(PageDraft draft, const PdfPage& page);

    // The whole file: the taken pages, then the input's fonts, pictures, outline and document entries
    // (its pages are not read).
    std::expected<std::string, PdfExportError> finish(const PdfWriteInput& input);

  private:
    WrittenPage written(PdfResources& resources, const PdfPage& page, std::string& head) const;

    PdfResources resources_;
    std::vector<WrittenPage> pages_;
    DocumentIdentifier identifier_;                                // fed as pages are taken
    mutable tbb::enumerable_thread_specific<Deflater> deflaters_;  // one for each thread writing pages
    bool pdfx_ = false;
};

}  // namespace pdf_engine
