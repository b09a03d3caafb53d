#include "pdf_engine/pdf_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/pdf_metadata.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_outline.hpp"
#include "pdf_engine/pdf_resources.hpp"
#include "pdf_engine/pdf_syntax.hpp"
#include "pdf_engine/pdf_x4.hpp"
#include "pdf_engine/shading.hpp"

namespace pdf_engine {

namespace {

// The smaller of two bounds; a value that is not a number never replaces one.
double lower(double bound, double value) {
    return std::isnan(value) ? bound : std::min(bound, value);
}
double higher(double bound, double value) {
    return std::isnan(value) ? bound : std::max(bound, value);
}

struct PageRecord {
    std::string content;
    ResourceUsage usage;
    std::vector<LinkRecord> links;
    PdfRect media;
    std::int32_t content_number = 0;
    std::int32_t page_number = 0;
    std::vector<std::int32_t> link_numbers;
};

StrokeNode mark(double x0, double y0, double x1, double y1) {
    StrokeNode line;
    line.path = {{PathSegment::Kind::MoveTo, {PdfPoint{x0, y0}}},
                 {PathSegment::Kind::LineTo, {PdfPoint{x1, y1}}}};
    line.paint = PdfColor{RegistrationColor{}};
    line.width = 0.25;
    return line;
}

void write_xref_and_trailer(PdfObjectWriter& writer, const DocumentId& id) {
    const std::vector<std::uint64_t>& offsets = writer.offsets();
    std::string& out = writer.bytes();
    const std::uint64_t start = out.size();
    const std::size_t size = offsets.size();
    out += "xref\n0 " + std::to_string(size) + "\n";
    auto next_free = [&](std::size_t after) {
        for (std::size_t n = after + 1; n < size; ++n)
            if (offsets[n] == 0) return n;
        return std::size_t{0};
    };
    char line[40];  // 20 bytes an entry; room for what the formats could print
    std::snprintf(line, sizeof line, "%010zu 65535 f\r\n", next_free(0));
    out += line;
    for (std::size_t n = 1; n < size; ++n) {
        if (offsets[n] != 0) {
            std::snprintf(line, sizeof line, "%010llu 00000 n\r\n",
                          static_cast<unsigned long long>(offsets[n]));
        } else {
            std::snprintf(line, sizeof line, "%010zu 00000 f\r\n", next_free(n));
        }
        out += line;
    }
    out += "trailer\n";
    const std::string_view id_bytes(reinterpret_cast<const char*>(id.data()), id.size());
    writer.begin_dict();
    writer.key("Size").integer(static_cast<std::int64_t>(size));
    writer.key("Root").reference(1).key("Info").reference(3);
    writer.key("ID").begin_array().byte_string(id_bytes).byte_string(id_bytes).end_array();
    writer.end_dict();
    out += "\nstartxref\n" + std::to_string(start) + "\n%%EOF";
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

std::expected<std::string, PdfExportError> write_pdf(const PdfWriteInput& input) {
    if (input.pages.empty()) return std::unexpected(PdfExportError::NoPages);
    if (input.pages.size() > kMostPdfPages) return std::unexpected(PdfExportError::TooManyPages);
    if (input.pdfx) {
        if (auto problem = check_pdfx(*input.pdfx, input.date)) return std::unexpected(*problem);
    }
    const bool pdfx = input.pdfx.has_value();

    PdfResources resources;
    resources.picture_count = input.images.size();
    resources.fonts = &input.fonts;

    std::vector<PageRecord> pages(input.pages.size());
    for (std::size_t p = 0; p < input.pages.size(); ++p) {
        const PdfPage& page = input.pages[p];
        PageRecord& record = pages[p];
        record.media = page_media_rect(page);
        record.content.reserve(1204);
        record.content += "1 0 0 -1 ";
        write_number(record.content, pdf_coordinate(-record.media.x0));
        record.content += ' ';
        write_number(record.content, pdf_coordinate(record.media.y1));
        record.content += " cm";
        write_page_content(resources, record.content, record.usage, page.nodes, record.links, 0);
        if (page.crop_marks) {
            write_page_content(resources, record.content, record.usage, crop_mark_nodes(page), record.links,
                               0);
        }
        if (!record.content.empty() && record.content.back() == '\n') record.content.pop_back();
        // PDF/X carries no links; elsewhere only web and mail addresses are let through.
        std::erase_if(record.links, [&](const LinkRecord& link) {
            if (pdfx) return true;
            const auto* uri = std::get_if<std::string>(&link.target);
            return uri && !link_uri_allowed(*uri);
        });
    }

    PdfObjectWriter writer(8192);
    writer.start_numbers(4);
    ResourceNumbers numbers;
    for (std::size_t i = 0; i < input.fonts.size(); ++i) numbers.fonts.push_back(writer.allocate());
    for (const PdfImage& image : input.images) {
        const std::int32_t number = writer.allocate();
        numbers.images.emplace_back(number, image.alpha ? writer.allocate() : 0);
    }
    for (std::size_t i = 0; i < resources.graphics_states.size(); ++i)
        numbers.graphics_states.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources.separations.size(); ++i)
        numbers.separations.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources.shadings.size(); ++i) numbers.shadings.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources.forms.size(); ++i) numbers.forms.push_back(writer.allocate());
    PageTargets targets;
    for (PageRecord& record : pages) {
        record.page_number = writer.allocate();
        targets.objects.push_back(record.page_number);
        targets.media_top.push_back(record.media.y1);
    }

    std::string& out = writer.bytes();
    out += pdfx ? "%PDF-1.6\n" : "%PDF-1.7\n";
    out += "%\x80\x80\x80\x80\n\n";

    for (std::size_t p = 0; p < pages.size(); ++p) {
        PageRecord& record = pages[p];
        const PdfPage& page = input.pages[p];
        record.content_number = writer.allocate();
        for (std::size_t i = 0; i < record.links.size(); ++i)
            record.link_numbers.push_back(writer.allocate());

        const std::string packed = writer.deflate(record.content);
        writer.begin_object(record.content_number).begin_stream(packed.size());
        writer.key("Filter").name("FlateDecode");
        writer.end_stream(packed);
        writer.end_object();
        // Only the head of each page's content is needed again, for the document identifier.
        if (record.content.size() > 4096) {
            record.content.resize(4096);
            record.content.shrink_to_fit();
        }

        const PdfRect& m = record.media;
        const double bx0 = std::max(page.bleed.x0, m.x0), by0 = std::max(page.bleed.y0, m.y0);
        const double bx1 = std::max(std::min(page.bleed.x1, m.x1), bx0);
        const double by1 = std::max(std::min(page.bleed.y1, m.y1), by0);
        writer.begin_object(record.page_number).begin_dict();
        writer.key("Type").name("Page").key("Parent").reference(2);
        writer.key("MediaBox").begin_array().numbers({0, 0, m.x1 - m.x0, m.y1 - m.y0}).end_array();
        writer.key("TrimBox").begin_array();
        writer.numbers({-m.x0, m.y1 - page.height, page.width - m.x0, m.y1}).end_array();
        writer.key("BleedBox")
            .begin_array()
            .numbers({bx0 - m.x0, m.y1 - by1, bx1 - m.x0, m.y1 - by0})
            .end_array();
        writer.key("Contents").reference(record.content_number);
        if (!record.link_numbers.empty()) {
            writer.key("Annots").begin_array();
            for (std::int32_t n : record.link_numbers) writer.reference(n);
            writer.end_array();
        }
        writer.key("Resources");
        write_resource_dict(writer, record.usage, numbers);
        writer.end_dict();
        writer.end_object();

        for (std::size_t i = 0; i < record.links.size(); ++i)
            write_link_annotation(writer, record.link_numbers[i], record.links[i], m.x0, m.y1, targets);
    }

    write_forms(writer, resources.forms, numbers);
    write_graphics_states(writer, resources.graphics_states, numbers);
    write_separations(writer, resources.separations, numbers);
    for (std::size_t i = 0; i < resources.shadings.size(); ++i)
        write_shading(writer, resources.shadings[i], numbers.shadings[i]);
    write_pictures(writer, input.images, numbers);
    if (auto embedded = embed_fonts(resources, writer, numbers.fonts); !embedded)
        return std::unexpected(embedded.error());
    const std::optional<std::int32_t> outline = write_outline(writer, input.outline, targets);

    writer.begin_object(2).begin_dict();
    writer.key("Type").name("Pages").key("Kids").begin_array();
    for (const PageRecord& record : pages) writer.reference(record.page_number);
    writer.end_array();
    writer.key("Count").integer(static_cast<std::int64_t>(pages.size()));
    writer.end_dict();
    writer.end_object();

    std::vector<std::string_view> contents;
    contents.reserve(pages.size());
    for (const PageRecord& record : pages) contents.push_back(record.content);
    const DocumentId id = document_identifier(contents);
    DocumentDescription description{effective_title(input.title, pdfx), input.author, input.creator,
                                    input.date, pdfx};
    const std::int32_t metadata = writer.allocate();
    write_metadata_stream(writer, metadata, xmp_packet(description, id));
    std::int32_t profile = 0;
    if (pdfx) {
        profile = writer.allocate();
        write_output_profile(writer, profile, *input.pdfx);
    }

    writer.begin_object(1).begin_dict();
    writer.key("Type").name("Catalog").key("Pages").reference(2).key("Metadata").reference(metadata);
    if (outline) writer.key("Outlines").reference(*outline);
    if (!input.language.empty()) writer.key("Lang").text_string(input.language);
    if (pdfx) {
        writer.key("OutputIntents").begin_array();
        write_output_intent(writer, *input.pdfx, profile);
        writer.end_array();
    }
    writer.end_dict();
    writer.end_object();

    writer.begin_object(3);
    write_info_dict(writer, description);
    writer.end_object();

    write_xref_and_trailer(writer, id);
    return std::move(writer.bytes());
}

}  // namespace pdf_engine
