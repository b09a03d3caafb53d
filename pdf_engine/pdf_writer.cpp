#include "pdf_engine/pdf_writer.hpp"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

#include "pdf_engine/pdf_page_writer.hpp"
#include "pdf_engine/pdf_x4.hpp"

namespace pdf_engine {

namespace {

// The smaller of two bounds; a value that is not a number never replaces one.
double lower(double bound, double value) {
    return std::isnan(value) ? bound : std::min(bound, value);
}
double higher(double bound, double value) {
    return std::isnan(value) ? bound : std::max(bound, value);
}

StrokeNode mark(double x0, double y0, double x1, double y1) {
    StrokeNode line;
    line.path = {{PathSegment::Kind::MoveTo, {PdfPoint{x0, y0}}},
                 {PathSegment::Kind::LineTo, {PdfPoint{x1, y1}}}};
    line.paint = PdfColor{RegistrationColor{}};
    line.width = 0.25;
    return line;
}

}  // namespace

PdfRect page_media_rect(const PdfPage& page) {
    PdfRect media;
    media.x0 = lower(lower(0.0, page.bleed.x0), page.extent.x0);
    media.y0 = lower(lower(0.0, page.bleed.y0), page.extent.y0);
    media.x1 = higher(higher(higher(0.0, page.width), page.bleed.x1), page.extent.x1);
    media.y1 = higher(higher(higher(0.0, page.height), page.bleed.y1), page.extent.y1);
    if (page.crop_marks) {
        media.x0 = std::min(media.x0, lower(0.0, page.bleed.x0) - 21);
        media.y0 = std::min(media.y0, lower(0.0, page.bleed.y0) - 21);
        media.x1 = std::max(media.x1, higher(higher(0.0, page.width), page.bleed.x1) + 21);
        media.y1 = std::max(media.y1, higher(higher(0.0, page.height), page.bleed.y1) + 21);
    }
    return media;
}

std::vector<PdfNode> crop_mark_nodes(const PdfPage& page) {
    const double w = page.width, h = page.height;
    const double left = std::max(-page.bleed.x0, 0.0), top = std::max(-page.bleed.y0, 0.0);
    const double right = std::max(page.bleed.x1 - w, 0.0), bottom = std::max(page.bleed.y1 - h, 0.0);
    std::vector<PdfNode> nodes;
    nodes.reserve(8);
    // Each corner with its directions (left or right, up or down) and the bleed on those sides: a
    // horizontal line beyond the side bleed, then a vertical one beyond the top or bottom bleed.
    struct Corner {
        double x, y, dx, dy, side, end;
    };
    const Corner corners[] = {{0, 0, -1, -1, left, top},
                              {w, 0, 1, -1, right, top},
                              {0, h, -1, 1, left, bottom},
                              {w, h, 1, 1, right, bottom}};
    for (const Corner& c : corners) {
        nodes.push_back({mark(c.x + c.dx * (c.side + 3), c.y, c.x + c.dx * (c.side + 21), c.y)});
        nodes.push_back({mark(c.x, c.y + c.dy * (c.end + 3), c.x, c.y + c.dy * (c.end + 21))});
    }
    return nodes;
}

std::optional<PdfExportError> check_write_input(std::size_t pages, const PdfWriteInput& input) {
    if (pages == 0) return PdfExportError::NoPages;
    if (pages > kMostPdfPages) return PdfExportError::TooManyPages;
    if (input.pdfx) return check_pdfx(*input.pdfx, input.date);
    return std::nullopt;
}

std::expected<std::string, PdfExportError> write_pdf(const PdfWriteInput& input) {
    if (auto problem = check_write_input(input.pages.size(), input)) return std::unexpected(*problem);
    PdfPageWriter writer(input.fonts, input.pdfx.has_value());
    const PdfResources start = writer.page_resources(input.images.size());
    std::vector<PageDraft> drafts(input.pages.size());
    tbb::parallel_for(std::size_t{0}, input.pages.size(),
                      [&](std::size_t p) { drafts[p] = writer.write(input.pages[p], start); });
    for (std::size_t p = 0; p < drafts.size(); ++p) writer.take(std::move(drafts[p]), input.pages[p]);
    return writer.finish(input);
}

}  // namespace pdf_engine
