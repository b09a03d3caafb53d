#include "pdf_engine/export_pages.hpp"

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

}  // namespace pdf_engine
