#include "pdf_engine/export_outline.hpp"

#include <fmt/format.h>

#include <utility>

#include "layout/compose/frame_queries.hpp"
#include "pdf_engine/export_pages.hpp"
#include "pdf_engine/pdf_outline.hpp"

namespace pdf_engine {
namespace {

struct Bookmark {
    std::string title;
    std::optional<std::size_t> page;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

std::optional<Dict> entry_dict(const PdfFile& file, const Dict& dict, std::string_view key) {
    const Entry* entry = dict_get(dict.entries, key);
    return entry ? resolve_dict(file, entry->value) : std::nullopt;
}

// A text string: UTF-16 after its byte order mark, else its bytes.
std::string text_of(const Dict& dict, std::string_view key) {
    const Entry* entry = dict_get(dict.entries, key);
    const auto* text = entry ? std::get_if<Str>(&entry->value) : nullptr;
    if (!text) return {};
    const std::string_view bytes = text->bytes;
    if (bytes.starts_with("\xFE\xFF")) return pdf_utf16_text(bytes.substr(2));
    return text->bytes;
}

std::optional<std::size_t> page_of(const PdfPages& pages, const Dict& item) {
    const Entry* destination = dict_get(item.entries, "Dest");
    const auto* array = destination ? std::get_if<Array>(&destination->value) : nullptr;
    const auto* page = array && !array->items.empty() ? std::get_if<Ref>(&array->items[0].value) : nullptr;
    const auto found = page ? pages.index_of.find(page->number) : pages.index_of.end();
    if (found == pages.index_of.end()) return std::nullopt;
    return found->second;
}

// The entries from `item` on, each before those under it; the walk stops past as many entries as an
// outline may hold, so that a loop in the file ends it too.
void add_bookmarks(const PdfFile& file, const PdfPages& pages, std::optional<Dict> item,
                   std::vector<Bookmark>& out) {
    while (item && out.size() <= kMostOutlineItems) {
        out.push_back({text_of(*item, "Title"), page_of(pages, *item)});
        add_bookmarks(file, pages, entry_dict(file, *item, "First"), out);
        item = entry_dict(file, *item, "Next");
    }
}

std::string shown(const Bookmark& bookmark) {
    return bookmark.page ? fmt::format("\"{}\" on page {}", bookmark.title, *bookmark.page + 1)
                         : fmt::format("\"{}\" leading to no page", bookmark.title);
}

}  // namespace

std::optional<std::string> check_pdf_outline(const std::vector<layout::compose::ComposedStory>& composition,
                                             const layout::model::Document& document, std::string_view pdf) {
    const auto file = open_pdf(pdf);
    const auto pages = file ? pdf_pages(*file) : std::nullopt;
    if (!pages) return "the PDF's pages cannot be read";
    const auto catalog = entry_dict(*file, file->trailer, "Root");
    const auto outlines = catalog ? entry_dict(*file, *catalog, "Outlines") : std::nullopt;
    std::vector<Bookmark> found;
    if (outlines) add_bookmarks(*file, *pages, entry_dict(*file, *outlines, "First"), found);

    std::vector<Bookmark> wanted;
    for (const layout::compose::PlacedHeading& heading :
         layout::compose::collect_styled_paragraphs(composition, document))
        if (heading.page < pages->pages.size() && wanted.size() < kMostOutlineItems)
            wanted.push_back({heading.text, static_cast<std::size_t>(heading.page)});
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (i >= found.size()) return fmt::format("the bookmark {} is missing", shown(wanted[i]));
        if (found[i] != wanted[i])
            return fmt::format("bookmark {} ({}) came back as {}", i + 1, shown(wanted[i]), shown(found[i]));
    }
    if (found.size() > wanted.size())
        return fmt::format("the PDF holds the bookmark {}, which nothing of the document makes",
                           shown(found[wanted.size()]));
    return std::nullopt;
}

}  // namespace pdf_engine
