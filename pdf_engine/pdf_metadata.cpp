#include "pdf_engine/pdf_metadata.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"

namespace pdf_engine {

std::string effective_title(std::string_view title, bool pdfx) {
    const bool blank = std::all_of(title.begin(), title.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
    if (pdfx && blank) return "Untitled";
    return std::string(title);
}

DocumentIdentifier::DocumentIdentifier() {
    crypto_hash_sha256_init(&state_);
}

void DocumentIdentifier::add_page(std::string_view content) {
    const std::string_view head = content.substr(0, 4096);
    crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(head.data()), head.size());
}

DocumentId DocumentIdentifier::finish() {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state_, digest.data());
    DocumentId id{};
    std::copy_n(digest.begin(), id.size(), id.begin());
    return id;
}

DocumentId document_identifier(const std::vector<std::string_view>& page_contents) {
    DocumentIdentifier identifier;
    for (std::string_view content : page_contents) identifier.add_page(content);
    return identifier.finish();
}

std::string identifier_text(const DocumentId& id) {
    std::string out;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += fmt::format("{:02x}", id[i]);
    }
    return out;
}

std::string xmp_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = base::utf8::next(text, pos);
        const bool kept = cp == U'\n' || (cp >= 0x20 && cp <= 0x7E) || cp >= 0xA0;
        if (!kept) continue;
        switch (cp) {
            case U'"':
                out += "&quot;";
                break;
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            default:
                base::utf8::append(out, cp);  // ill-formed bytes leave as U+FFFD
        }
    }
    return out;
}

std::string pdf_date_string(const PdfDate& date) {
    return fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}Z", std::min<unsigned>(date.year, 9999),
                       std::clamp<unsigned>(date.month, 1, 12), std::clamp<unsigned>(date.day, 1, 31),
                       std::min<unsigned>(date.hour, 23), std::min<unsigned>(date.minute, 59),
                       std::min<unsigned>(date.second, 59));
}

std::string xmp_date_string(const PdfDate& date) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", date.year, date.month, date.day, date.hour,
                       date.minute, date.second);
}

std::string xmp_packet(const DocumentDescription& description, const DocumentId& id) {
    const std::string id_text = identifier_text(id);
    std::string out;
    out.reserve(2048);
    out += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">";
    out += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";
    out +=
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\""
        " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">";
    out += "<dc:format>application/pdf</dc:format>";
    if (!description.title.empty()) {
        out += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">";
        out += xmp_escape(description.title);
        out += "</rdf:li></rdf:Alt></dc:title>";
    }
    out += "<dc:creator><rdf:Seq><rdf:li>";
    out += xmp_escape(description.author);
    out += "</rdf:li></rdf:Seq></dc:creator>";
    if (description.date) {
        const std::string date = xmp_date_string(*description.date);
        out += "<xmp:CreateDate>" + date + "</xmp:CreateDate><xmp:ModifyDate>" + date +
               "</xmp:ModifyDate><xmp:MetadataDate>" + date + "</xmp:MetadataDate>";
    }
    const std::string creator = xmp_escape(description.creator);
    out += "<xmp:CreatorTool>" + creator + "</xmp:CreatorTool><pdf:Producer>" + creator +
           "</pdf:Producer><pdf:Trapped>False</pdf:Trapped><xmpMM:DocumentID>uuid:" + id_text +
           "</xmpMM:DocumentID><xmpMM:InstanceID>uuid:" + id_text +
           "</xmpMM:InstanceID><xmpMM:RenditionClass>default</xmpMM:RenditionClass>"
           "<xmpMM:VersionID>1</xmpMM:VersionID>";
    if (description.pdfx) out += "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>";
    out += "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return out;
}

void write_metadata_stream(PdfObjectWriter& writer, std::int32_t number, const std::string& packet) {
    writer.begin_object(number).begin_stream(packet.size());
    writer.key("Type").name("Metadata").key("Subtype").name("XML");
    writer.end_stream(packet);
    writer.end_object();
}

void write_info_dict(PdfObjectWriter& writer, const DocumentDescription& description) {
    writer.begin_dict();
    if (!description.title.empty()) writer.key("Title").text_string(description.title);
    if (!description.author.empty()) writer.key("Author").text_string(description.author);
    if (!description.creator.empty()) {
        writer.key("Creator").text_string(description.creator);
        writer.key("Producer").text_string(description.creator);
    }
    if (description.date) {
        const std::string date = pdf_date_string(*description.date);
        writer.key("CreationDate").byte_string(date);
        writer.key("ModDate").byte_string(date);
    }
    writer.key("Trapped").name("False");
    if (description.pdfx) writer.key("GTS_PDFXVersion").text_string("PDF/X-4");
    writer.end_dict();
}

}  // namespace pdf_engine
