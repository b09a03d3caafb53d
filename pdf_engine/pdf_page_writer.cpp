#include "pdf_engine/pdf_page_writer.hpp"

#include <algorithm>
#include <cstdio>

#include "base/try.hpp"
#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/pdf_metadata.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_outline.hpp"
#include "pdf_engine/pdf_resources.hpp"
#include "pdf_engine/pdf_syntax.hpp"
#include "pdf_engine/pdf_writer.hpp"
#include "pdf_engine/pdf_x4.hpp"
#include "pdf_engine/shading.hpp"

namespace pdf_engine {

namespace {

// Only the head of each page's content is needed again, for the document identifier.
constexpr std::size_t kHeadBytes = 4096;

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

// Adds a draft's entries of a deduplicated list to the file's; true when each kept its index.
template <typename T, typename Add>
bool same_numbers(const std::vector<T>& made, Add add) {
    bool same = true;
    for (std::size_t i = 0; i < made.size(); ++i) same = add(made[i]) == i && same;
    return same;
}

// Room for the whole file at once, so that it is not copied as it grows: the pages' packed contents and
// the pictures, with room to spare for the rest. Room not written to takes no memory.
std::size_t file_room(const std::vector<WrittenPage>& pages, const std::vector<PdfImage>& images) {
    constexpr std::size_t kPageObjects = 2048;  // a page's dictionary and its content's
    constexpr std::size_t kRest = 256 * 1024;   // fonts, outline, metadata and the cross-reference table
    std::size_t room = kRest;
    for (const WrittenPage& page : pages) room += page.packed.size() + kPageObjects;
    for (const PdfImage& image : images) {
        if (image.data) room += image.data->size();
        if (image.alpha) room += image.alpha->size();
    }
    return room;
}

}  // namespace

PdfPageWriter::PdfPageWriter(const std::vector<FontProgram>& fonts, bool pdfx) : pdfx_(pdfx) {
    resources_.fonts = &fonts;
}

PdfResources PdfPageWriter::page_resources(std::size_t pictures) {
    if (!resources_.fonts->empty()) font_metrics(resources_, resources_.fonts->size() - 1);
    resources_.picture_count = pictures;
    PdfResources out;
    out.font_metrics = resources_.font_metrics;
    out.picture_count = pictures;
    return out;
}

WrittenPage PdfPageWriter::written(PdfResources& resources, const PdfPage& page, std::string& head) const {
    WrittenPage out;
    out.media = page_media_rect(page);
    out.bleed = page.bleed;
    out.width = page.width;
    out.height = page.height;
    const std::array<float, 6> flip{1, 0, 0, -1, pdf_coordinate(-out.media.x0), pdf_coordinate(out.media.y1)};
    std::string content;
    content.reserve(32768);  // a page of text is about 20 KB
    content += "1 0 0 -1 ";
    write_number(content, flip[4]);
    content += ' ';
    write_number(content, flip[5]);
    content += " cm";
    write_page_content(resources, content, out.usage, page.nodes, out.links, 0);
    if (page.crop_marks)
        write_page_content(resources, content, out.usage, crop_mark_nodes(page), out.links, 0);
    for (std::size_t shading : out.usage.shadings) resources.shadings[shading].matrix = flip;
    if (!content.empty() && content.back() == '\n') content.pop_back();
    // PDF/X carries no links; elsewhere only web and mail addresses are let through.
    std::erase_if(out.links, [&](const LinkRecord& link) {
        if (pdfx_) return true;
        const auto* uri = std::get_if<std::string>(&link.target);
        return uri && !link_uri_allowed(*uri);
    });
    out.packed = deflaters_.local().deflate(content);
    head = content.substr(0, kHeadBytes);
    return out;
}

PageDraft PdfPageWriter::write(const PdfPage& page, PdfResources resources) const {
    PageDraft draft;
    draft.made = std::move(resources);
    draft.page = written(draft.made, page, draft.head);
    return draft;
}

void PdfPageWriter::take(PageDraft draft, const PdfPage& page) {
    PdfResources& made = draft.made;
    for (auto& [font, subset] : made.font_subsets) {
        FontSubset& into = resources_.font_subsets[font];
        for (std::uint16_t glyph : subset.remapper.old_ids()) into.remapper.map(glyph);
        for (auto& [glyph, text] : subset.texts) into.texts.try_emplace(glyph, std::move(text));
    }
    // Graphics states and separations are shared by value: the page keeps its numbers when the file
    // has them the same. Shadings and forms are the page's own and numbered on from the file's, so
    // the page keeps its numbers only while the file has none; otherwise it is written again.
    bool same = same_numbers(made.graphics_states, [&](const GraphicsStateKey& key) {
        return graphics_state_index(resources_, key);
    });
    same = same_numbers(made.separations,
                        [&](const SeparationRecord& s) {
                            return separation_index(resources_, s.name, s.alternate);
                        }) &&
           same;
    same = same && (made.shadings.empty() || resources_.shadings.empty()) &&
           (made.forms.empty() || resources_.forms.empty());
    if (same) {
        std::move(made.shadings.begin(), made.shadings.end(), std::back_inserter(resources_.shadings));
        std::move(made.forms.begin(), made.forms.end(), std::back_inserter(resources_.forms));
        pages_.push_back(std::move(draft.page));
    } else {
        pages_.push_back(written(resources_, page, draft.head));
    }
    identifier_.add_page(draft.head);
}

std::expected<std::string, PdfExportError> PdfPageWriter::finish(const PdfWriteInput& input) {
    resources_.picture_count = input.images.size();
    PdfObjectWriter writer(file_room(pages_, input.images));
    writer.start_numbers(4);
    ResourceNumbers numbers;
    for (std::size_t i = 0; i < input.fonts.size(); ++i) numbers.fonts.push_back(writer.allocate());
    for (const PdfImage& image : input.images) {
        const std::int32_t number = writer.allocate();
        numbers.images.emplace_back(number, image.alpha ? writer.allocate() : 0);
    }
    for (std::size_t i = 0; i < resources_.graphics_states.size(); ++i)
        numbers.graphics_states.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources_.separations.size(); ++i)
        numbers.separations.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources_.shadings.size(); ++i)
        numbers.shadings.push_back(writer.allocate());
    for (std::size_t i = 0; i < resources_.forms.size(); ++i) numbers.forms.push_back(writer.allocate());
    PageTargets targets;
    std::vector<std::int32_t> page_numbers;
    for (const WrittenPage& page : pages_) {
        page_numbers.push_back(writer.allocate());
        targets.objects.push_back(page_numbers.back());
        targets.media_top.push_back(page.media.y1);
    }

    std::string& out = writer.bytes();
    out += pdfx_ ? "%PDF-1.6\n" : "%PDF-1.7\n";
    out += "%\x80\x80\x80\x80\n\n";

    for (std::size_t p = 0; p < pages_.size(); ++p) {
        WrittenPage& page = pages_[p];
        const std::int32_t content_number = writer.allocate();
        std::vector<std::int32_t> link_numbers;
        for (std::size_t i = 0; i < page.links.size(); ++i) link_numbers.push_back(writer.allocate());

        writer.begin_object(content_number).begin_stream(page.packed.size());
        writer.key("Filter").name("FlateDecode");
        writer.end_stream(page.packed);
        writer.end_object();
        std::string().swap(page.packed);

        const PdfRect& m = page.media;
        const double bx0 = std::max(page.bleed.x0, m.x0), by0 = std::max(page.bleed.y0, m.y0);
        const double bx1 = std::max(std::min(page.bleed.x1, m.x1), bx0);
        const double by1 = std::max(std::min(page.bleed.y1, m.y1), by0);
        writer.begin_object(page_numbers[p]).begin_dict();
        writer.key("Type").name("Page").key("Parent").reference(2);
        writer.key("MediaBox").begin_array().numbers({0, 0, m.x1 - m.x0, m.y1 - m.y0}).end_array();
        writer.key("TrimBox").begin_array();
        writer.numbers({-m.x0, m.y1 - page.height, page.width - m.x0, m.y1}).end_array();
        writer.key("BleedBox")
            .begin_array()
            .numbers({bx0 - m.x0, m.y1 - by1, bx1 - m.x0, m.y1 - by0})
            .end_array();
        writer.key("Contents").reference(content_number);
        if (!link_numbers.empty()) {
            writer.key("Annots").begin_array();
            for (std::int32_t n : link_numbers) writer.reference(n);
            writer.end_array();
        }
        writer.key("Resources");
        write_resource_dict(writer, page.usage, numbers);
        writer.end_dict();
        writer.end_object();

        for (std::size_t i = 0; i < page.links.size(); ++i)
            write_link_annotation(writer, link_numbers[i], page.links[i], m.x0, m.y1, targets);
    }

    write_forms(writer, resources_.forms, numbers);
    write_graphics_states(writer, resources_.graphics_states, numbers);
    write_separations(writer, resources_.separations, numbers);
    for (std::size_t i = 0; i < resources_.shadings.size(); ++i)
        write_shading(writer, resources_.shadings[i], numbers.shadings[i]);
    write_pictures(writer, input.images, numbers);
    BASE_TRY(embed_fonts(resources_, writer, numbers.fonts));
    const std::optional<std::int32_t> outline = write_outline(writer, input.outline, targets);

    writer.begin_object(2).begin_dict();
    writer.key("Type").name("Pages").key("Kids").begin_array();
    for (std::int32_t number : page_numbers) writer.reference(number);
    writer.end_array();
    writer.key("Count").integer(static_cast<std::int64_t>(pages_.size()));
    writer.end_dict();
    writer.end_object();

    const DocumentId id = identifier_.finish();
    DocumentDescription description{effective_title(input.title, pdfx_), input.author, input.creator,
                                    input.date, pdfx_};
    const std::int32_t metadata = writer.allocate();
    write_metadata_stream(writer, metadata, xmp_packet(description, id));
    std::int32_t profile = 0;
    if (pdfx_) {
        profile = writer.allocate();
        write_output_profile(writer, profile, *input.pdfx);
    }

    writer.begin_object(1).begin_dict();
    writer.key("Type").name("Catalog").key("Pages").reference(2).key("Metadata").reference(metadata);
    if (outline) writer.key("Outlines").reference(*outline);
    if (!input.language.empty()) writer.key("Lang").text_string(input.language);
    if (pdfx_) {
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
