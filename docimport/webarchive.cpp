#include "docimport/webarchive.hpp"

#include <unordered_map>
#include <unordered_set>

#include "base/base64.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "docimport/html_import.hpp"
#include "docimport/plist.hpp"

namespace docimport {
namespace {

constexpr std::uint64_t kMainResourceLimit = 0x4000000;
constexpr std::size_t kSubresourceLimit = 10000;
constexpr std::size_t kReplacementLimit = 100000;
constexpr std::uint64_t kPictureTotalLimit = 0x4000000;
constexpr std::uint64_t kPageLimit = 0xC000000;

struct ArchivePicture {
    std::string mime_type;
    std::string_view bytes;
    std::string data_uri;  // built on first use
};

using PictureTable = std::unordered_map<std::string, ArchivePicture>;

std::optional<std::string> text_under(const PlistDoc& doc, std::uint64_t dict, std::string_view key) {
    const auto index = plist_dict_get(doc, dict, key);
    if (!index) return std::nullopt;
    auto object = read_plist_object(doc, *index);
    if (!object) return std::nullopt;
    auto* text = std::get_if<PlistValue::Text>(&object->value);
    if (text == nullptr) return std::nullopt;
    return std::move(text->text);
}

PictureTable read_pictures(const PlistDoc& doc) {
    PictureTable table;
    const auto list_index = plist_dict_get(doc, doc.top_object, "WebSubresources");
    if (!list_index) return table;
    const auto list = read_plist_object(doc, *list_index);
    if (!list) return table;
    const auto* array = std::get_if<PlistValue::Array>(&list->value);
    if (array == nullptr) return table;
    // The same object read twice gives the same entry, of which the first stays anyway.
    std::unordered_set<std::uint64_t> seen_offsets;
    const std::size_t count = std::min(array->elements.size(), kSubresourceLimit);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t resource = array->elements[i];
        const auto offset = plist_object_offset(doc, resource);
        if (!offset || !seen_offsets.insert(*offset).second) continue;
        auto url = text_under(doc, resource, "WebResourceURL");
        auto mime = text_under(doc, resource, "WebResourceMIMEType");
        const auto data = plist_resource_data(doc, resource);
        if (!url || !mime || !data) continue;
        if (!mime->starts_with("image/") || url->empty() || url->find('"') != std::string::npos) continue;
        table.try_emplace(std::move(*url), ArchivePicture{std::move(*mime), *data, {}});
    }
    return table;
}

std::expected<std::string, ImportError> put_in_pictures(std::string_view page, PictureTable& table) {
    std::string out;
    out.reserve(page.size());
    std::size_t replacements = 0;
    std::uint64_t encoded_total = 0;
    std::size_t pos = 0;
    const auto check_size = [&]() { return out.size() <= kPageLimit; };
    for (;;) {
        const std::size_t open = page.find('"', pos);
        if (open == std::string_view::npos) {
            out.append(page.substr(pos));
            break;
        }
        out.append(page.substr(pos, open + 1 - pos));
        if (!check_size()) return std::unexpected(ImportError::TooLarge);
        const std::size_t start = open + 1;
        const std::size_t close = page.find('"', start);
        pos = start;
        if (close == std::string_view::npos || replacements >= kReplacementLimit) continue;
        const auto found = table.find(std::string(page.substr(start, close - start)));
        if (found == table.end()) continue;
        ArchivePicture& picture = found->second;
        if (picture.data_uri.empty()) {
            if (picture.bytes.size() > kPictureTotalLimit - encoded_total) continue;
            encoded_total += picture.bytes.size();
            picture.data_uri = "data:" + picture.mime_type + ";base64," + base::base64::encode(picture.bytes);
        }
        out.append(picture.data_uri);
        out.push_back('"');
        if (!check_size()) return std::unexpected(ImportError::TooLarge);
        ++replacements;
        pos = close + 1;
    }
    if (!check_size()) return std::unexpected(ImportError::TooLarge);
    return out;
}

}  // namespace

std::expected<std::string, ImportError> webarchive_page(std::string_view bytes) {
    const auto doc = open_plist(bytes);
    if (!doc) return std::unexpected(ImportError::Damaged);
    const auto main = plist_dict_get(*doc, doc->top_object, "WebMainResource");
    if (!main) return std::unexpected(ImportError::Damaged);
    const auto data = plist_resource_data(*doc, *main);
    if (!data) return std::unexpected(ImportError::Damaged);
    if (data->size() > kMainResourceLimit) return std::unexpected(ImportError::TooLarge);
    std::string page = base::utf8::sanitize(*data);
    PictureTable pictures = read_pictures(*doc);
    if (pictures.empty()) return page;
    return put_in_pictures(page, pictures);
}

std::expected<ImportParagraphs, ImportError> import_webarchive(std::string_view bytes) {
    BASE_TRY_INTO(page, webarchive_page(bytes));
    // The page is UTF-8 by now: a charset it declares must not decode it a second time.
    return import_html_text(*page);
}

}  // namespace docimport
