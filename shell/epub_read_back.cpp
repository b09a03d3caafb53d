#include "shell/epub_read_back.hpp"

#include <fmt/format.h>

#include <map>
#include <variant>

#include "base/try.hpp"
#include "docimport/html_import.hpp"
#include "docimport/html_tokenizer.hpp"
#include "docimport/packaged_document.hpp"
#include "docimport/xml_tree.hpp"

namespace shell {
namespace {

constexpr std::uint64_t kPartLimit = 0x4000000;
constexpr std::size_t kPackageNodes = 1000000;

std::expected<std::vector<std::uint8_t>, std::string> part_bytes(const archive::ZipReader& book,
                                                                 const std::string& name) {
    auto read = docimport::read_zip_entry(book, name, kPartLimit);
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&read)) return std::move(*bytes);
    if (std::holds_alternative<docimport::Missing>(read))
        return std::unexpected(fmt::format("the book has no {}", name));
    return std::unexpected(fmt::format("{} of the book cannot be read", name));
}

std::expected<std::string, std::string> part_text(const archive::ZipReader& book, const std::string& name) {
    BASE_TRY_INTO(bytes, part_bytes(book, name));
    return std::string(bytes->begin(), bytes->end());
}

// The folder of a part, with its slash, where the names it gives are resolved.
std::string folder_of(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::expected<std::string, std::string> package_name(const archive::ZipReader& book) {
    BASE_TRY_INTO(text, part_text(book, "META-INF/container.xml"));
    const auto tree = docimport::parse_xml(*text, kPackageNodes);
    const pugi::xml_node rootfile =
        tree ? docimport::first_descendant_named(tree->root_element(), "rootfile") : pugi::xml_node();
    auto path = rootfile ? docimport::xml_attribute(rootfile, "full-path") : std::nullopt;
    if (!path) return std::unexpected(std::string("the book's container names no package"));
    return std::move(*path);
}

// The content documents in reading order: the spine's items found in the manifest.
std::expected<std::vector<std::string>, std::string> spine_documents(const archive::ZipReader& book,
                                                                     const std::string& package) {
    BASE_TRY_INTO(text, part_text(book, package));
    const auto tree = docimport::parse_xml(*text, kPackageNodes);
    if (!tree) return std::unexpected(std::string("the book's package is not well-formed"));
    std::map<std::string, std::string> parts;
    const pugi::xml_node manifest = docimport::first_child_named(tree->root_element(), "manifest");
    for (pugi::xml_node item = manifest.first_child(); item; item = item.next_sibling()) {
        const auto id =
            docimport::is_named(item, "item") ? docimport::xml_attribute(item, "id") : std::nullopt;
        const auto href = id ? docimport::xml_attribute(item, "href") : std::nullopt;
        if (href) parts.emplace(*id, folder_of(package) + *href);
    }
    std::vector<std::string> documents;
    const pugi::xml_node spine = docimport::first_child_named(tree->root_element(), "spine");
    for (pugi::xml_node item = spine.first_child(); item; item = item.next_sibling()) {
        if (!docimport::is_named(item, "itemref")) continue;
        const std::string id = docimport::xml_attribute(item, "idref").value_or("");
        const auto found = parts.find(id);
        if (found == parts.end())
            return std::unexpected(fmt::format("the book's spine names \"{}\", which its package lacks", id));
        documents.push_back(found->second);
    }
    if (documents.empty()) return std::unexpected(std::string("the book's spine is empty"));
    return documents;
}

// The pictures of a content document in order, each with its file's bytes when the book holds it.
void add_images(const archive::ZipReader& book, const std::string& document, std::string_view html,
                std::vector<BookImage>& images) {
    docimport::HtmlTokenizer tokens(html);
    while (auto token = tokens.next()) {
        const auto* tag = std::get_if<docimport::HtmlToken::StartTag>(&token->value);
        if (!tag || tag->name != "img") continue;
        BookImage image;
        for (const docimport::HtmlAttribute& attribute : tag->attributes) {
            if (attribute.name == "alt") image.alt = attribute.value;
            if (attribute.name != "src") continue;
            if (auto bytes = part_bytes(book, folder_of(document) + attribute.value))
                image.bytes = std::move(*bytes);
        }
        images.push_back(std::move(image));
    }
}

}  // namespace

std::expected<BookReadBack, std::string> read_book_back(std::span<const std::byte> book) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(book.data());
    auto zip = docimport::open_package(std::vector<std::uint8_t>(first, first + book.size()));
    if (!zip) return std::unexpected(std::string("the book cannot be opened as a zip"));
    BASE_TRY_INTO(package, package_name(*zip));
    BASE_TRY_INTO(documents, spine_documents(*zip, *package));
    BookReadBack back;
    for (const std::string& document : *documents) {
        BASE_TRY_INTO(text, part_text(*zip, document));
        auto read = docimport::import_html(*text);
        if (!read) return std::unexpected(fmt::format("{} of the book is too large to read", document));
        for (docimport::ImportBlock& block : read->blocks) back.blocks.push_back(std::move(block));
        add_images(*zip, document, docimport::decode_html_bytes(*text), back.images);
    }
    return back;
}

}  // namespace shell
