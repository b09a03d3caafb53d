#include "pdf_engine/export_pages.hpp"

#include "base/utf8.hpp"
#include "pdf_engine/stream_data.hpp"

namespace pdf_engine {
namespace {

constexpr unsigned kPageTreeDepth = 32;

void collect_pages(const PdfFile& file, const Object& node, unsigned depth, PdfPages& out) {
    const auto dict = depth < kPageTreeDepth ? resolve_dict(file, node) : std::nullopt;
    if (!dict) return;
    const Entry* kids = dict_get(dict->entries, "Kids");
    const auto* array = kids ? std::get_if<Array>(&kids->value) : nullptr;
    if (!array) {
        if (const auto* ref = std::get_if<Ref>(&node)) out.index_of.emplace(ref->number, out.pages.size());
        out.pages.push_back(*dict);
        return;
    }
    for (const Item& kid : array->items) collect_pages(file, kid.value, depth + 1, out);
}

char32_t unit_at(std::string_view bytes, std::size_t at) {
    return static_cast<char32_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                 static_cast<unsigned char>(bytes[at + 1]));
}

}  // namespace

std::optional<PdfPages> pdf_pages(const PdfFile& file) {
    const Entry* root_entry = dict_get(file.trailer.entries, "Root");
    const auto root = root_entry ? resolve_dict(file, root_entry->value) : std::nullopt;
    const Entry* tree = root ? dict_get(root->entries, "Pages") : nullptr;
    if (!tree) return std::nullopt;
    PdfPages pages;
    collect_pages(file, tree->value, 0, pages);
    return pages;
}

std::optional<std::string> stream_contents(const PdfFile& file, const Object& reference) {
    const auto* ref = std::get_if<Ref>(&reference);
    const auto loaded = ref ? load_object(file, ref->number, ref->generation) : std::nullopt;
    const auto* dict = loaded ? std::get_if<Dict>(&loaded->parsed_item.value) : nullptr;
    if (!dict) return std::nullopt;
    const std::string_view source = loaded->source_bytes();
    const auto range = stream_data_range(source, dict->entries, loaded->parsed_item.span.end);
    if (!range) return std::nullopt;
    return decode_stream(dict->entries, source, source.substr(range->start, range->end - range->start));
}

std::optional<std::string> pdf_name(const Dict& dict, std::string_view key) {
    const Entry* entry = dict_get(dict.entries, key);
    const auto* name = entry ? std::get_if<Name>(&entry->value) : nullptr;
    return name ? std::optional(name->bytes) : std::nullopt;
}

std::string pdf_utf16_text(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unit_at(bytes, i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit_at(bytes, i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (unit < 0xD800 || unit >= 0xE000) base::utf8::append(out, unit);
    }
    return out;
}

}  // namespace pdf_engine
