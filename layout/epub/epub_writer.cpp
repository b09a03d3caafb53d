#include "layout/epub/epub_writer.hpp"

#include <fmt/format.h>

#include <bit>

#include "archive/zip_writer.hpp"
#include "base/siphash.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/epub/epub_escape.hpp"

namespace layout::epub {

using namespace layout::model;

namespace {

constexpr std::string_view kXhtmlNs = "http://www.w3.org/1999/xhtml";
constexpr std::string_view kOpsNs = "http://www.idpf.org/2007/ops";
constexpr std::string_view kOpfNs = "http://www.idpf.org/2007/opf";
constexpr std::string_view kDcNs = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n<rootfiles><rootfile "
    "full-path=\"OEBPS/content.opf\" "
    "media-type=\"application/oebps-package+xml\"/></rootfiles>\n</container>\n";

std::string_view trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_alnum(char c) {
    return is_alpha(c) || (c >= '0' && c <= '9');
}

std::string head(std::string_view language, std::string_view title, std::string_view extra) {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html xmlns=\"{}\" xmlns:epub=\"{}\" "
        "xml:lang=\"{}\" lang=\"{}\">\n<head><meta charset=\"UTF-8\"/><title>{}</title>{}</head>\n",
        kXhtmlNs, kOpsNs, language, language, title, extra);
}

}  // namespace

std::string epub_language_tag(std::string_view language) {
    std::string tag(trim(language));
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    // Drop a POSIX codeset or modifier ("de_DE.UTF-8", "sr_RS@latin").
    if (const std::size_t cut = tag.find_first_of(".@"); cut != std::string::npos) tag.resize(cut);
    std::vector<std::string> subtags;
    std::size_t start = 0;
    while (start <= tag.size()) {
        const std::size_t dash = tag.find('-', start);
        subtags.push_back(tag.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    const std::string& primary = subtags.front();
    const bool primary_ok =
        primary.size() >= 2 && primary.size() <= 8 && std::all_of(primary.begin(), primary.end(), is_alpha);
    bool rest_ok = true;
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        rest_ok = rest_ok && !subtags[i].empty() && subtags[i].size() <= 8 &&
                  std::all_of(subtags[i].begin(), subtags[i].end(), is_alnum);
    }
    if (!primary_ok || !rest_ok) return "en";
    // Conventional case: language lower, two-letter region upper.
    std::string out;
    for (std::size_t i = 0; i < subtags.size(); ++i) {
        std::string part = subtags[i];
        for (char& c : part) {
            if (i == 0 || part.size() != 2) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            } else if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        if (i > 0) out += '-';
        out += part;
    }
    return out;
}

std::string epub_book_identifier(const Document& document) {
    base::SipHash13 hash;
    hash.write(document.info.title);
    hash.write("\xFF");
    hash.write(document.info.author);
    hash.write("\xFF");
    hash.write_u64(document.stories.size());
    const std::uint64_t h1 = hash.finish();
    hash.write_u64(std::rotl(h1, 17));
    const std::uint64_t h2 = hash.finish();
    const std::string d = fmt::format("{:016x}{:016x}", h1, h2);
    return fmt::format("{}-{}-4{}-a{}-{}", d.substr(0, 8), d.substr(8, 4), d.substr(13, 3), d.substr(17, 3),
                       d.substr(20, 12));
}

std::expected<std::vector<std::byte>, std::string> write_epub(const Document& document,
                                                              const EpubOptions& options,
                                                              const PageTargets& pages) {
    const EpubContent content = build_epub_content(document, pages, options.job.value_or(epub_today_job()));
    const std::string title =
        escape_epub_attr(trim(document.info.title).empty() ? options.title : document.info.title);
    const std::string language = escape_epub_attr(epub_language_tag(document.info.language));
    const std::string author = escape_epub_attr(trim(document.info.author));
    const std::string modified = escape_epub_attr(options.modified);

    const std::string xhtml =
        head(language, title, "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>") +
        "<body>\n" + content.body + "</body>\n</html>\n";
    std::string entries;
    for (const HeadingEntry& heading : content.headings) {
        entries += fmt::format("<li><a href=\"content.xhtml#{}\">{}</a></li>\n", heading.anchor,
                               escape_epub_attr(heading.text));
    }
    if (entries.empty()) entries = fmt::format("<li><a href=\"content.xhtml\">{}</a></li>\n", title);
    const std::string nav = head(language, title, "") + "<body><nav epub:type=\"toc\" id=\"toc\"><ol>\n" +
                            entries + "</ol></nav></body>\n</html>\n";

    std::string manifest =
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
        "<item id=\"content\" href=\"content.xhtml\" media-type=\"application/xhtml+xml\"/>\n"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
    for (std::size_t i = 0; i < content.pictures.size(); ++i) {
        manifest += fmt::format("<item id=\"img{}\" href=\"{}\" media-type=\"{}\"/>\n", i + 1,
                                content.pictures[i].file, content.pictures[i].media_type);
    }
    // An empty creator is not valid metadata, so a book without an author names none.
    const std::string creator = author.empty() ? "" : fmt::format("<dc:creator>{}</dc:creator>\n", author);
    const std::string opf = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"{}\" version=\"3.0\" "
        "unique-identifier=\"bookid\" xml:lang=\"{}\">\n<metadata xmlns:dc=\"{}\">\n<dc:identifier "
        "id=\"bookid\">urn:uuid:{}</dc:identifier>\n<dc:title>{}</dc:title>\n<dc:language>{}</"
        "dc:language>\n{}"
        "<meta "
        "property=\"dcterms:modified\">{}</meta>\n</metadata>\n<manifest>\n{}</manifest>\n<spine>\n<itemref "
        "idref=\"content\"/>\n</spine>\n</package>\n",
        kOpfNs, language, kDcNs, epub_book_identifier(document), title, language, creator, modified,
        manifest);

    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    auto add = [&](std::string_view name, std::span<const std::byte> data, archive::Compression compression) {
        archive::EntryOptions entry;
        entry.compression = compression;
        return writer.add(name, data, entry);
    };
    auto text = [](std::string_view s) { return std::as_bytes(std::span(s.data(), s.size())); };
    std::expected<void, archive::Error> done =
        add("mimetype", text("application/epub+zip"), archive::Compression::Stored);
    if (done) done = add("META-INF/container.xml", text(kContainer), archive::Compression::Deflate);
    if (done) done = add("OEBPS/content.opf", text(opf), archive::Compression::Deflate);
    if (done) done = add("OEBPS/nav.xhtml", text(nav), archive::Compression::Deflate);
    if (done) done = add("OEBPS/content.xhtml", text(xhtml), archive::Compression::Deflate);
    if (done) done = add("OEBPS/style.css", text(content.style_sheet), archive::Compression::Deflate);
    for (std::size_t i = 0; done && i < content.pictures.size(); ++i) {
        const auto& picture = content.pictures[i];
        done =
            add("OEBPS/" + picture.file, std::as_bytes(std::span(picture.bytes.data(), picture.bytes.size())),
                archive::Compression::Stored);
    }
    if (done) done = writer.finish();
    if (!done) return std::unexpected(done.error().to_string());
    return sink.take();
}

std::expected<std::vector<std::byte>, std::string> write_epub(const Document& document,
                                                              const EpubOptions& options) {
    return write_epub(document, options, page_targets(document));
}

}  // namespace layout::epub
