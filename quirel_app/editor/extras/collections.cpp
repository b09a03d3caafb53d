#include "quirel_app/editor/extras/collections.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "base/utf8.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/editor.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor::extras {
namespace {

using layout::compose::trim_white_space;

// Folded term first, then the term as written, compared byte by byte.
using IndexKey = std::pair<std::string, std::string>;

void add_markers(const layout::model::Para& para, std::uint64_t page,
                 std::map<IndexKey, std::vector<std::uint64_t>>& found) {
    for (const layout::model::Run& run : para.runs) {
        if (!run.special) continue;
        const auto* marker = std::get_if<layout::model::IndexTerm>(&*run.special);
        if (!marker) continue;
        const std::string_view term = trim_white_space(marker->term);
        if (term.empty()) continue;
        found[{text_engine::lower_family_name(term), std::string(term)}].push_back(page);
    }
}

}  // namespace

std::vector<IndexEntry> collect_index_entries(const std::vector<layout::compose::ComposedStory>& composed,
                                              const layout::model::Document& document) {
    std::map<IndexKey, std::vector<std::uint64_t>> found;
    for (const layout::compose::ComposedStory& laid : composed) {
        if (laid.template_page) continue;
        const layout::model::Story* story = layout::model::find_story(document, laid.story_id);
        if (!story) continue;
        const std::size_t blocks = std::min(story->blocks.size(), laid.placements.size());
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto* para = std::get_if<layout::model::Para>(&story->blocks[b]);
            if (para && laid.placements[b].placed) add_markers(*para, laid.placements[b].page_index, found);
        }
    }
    std::vector<IndexEntry> entries;
    std::string last_folded;
    for (auto& [key, pages] : found) {
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        std::vector<std::string> labels;
        for (std::uint64_t page : pages) labels.push_back(layout::model::page_label(document, page));
        if (!entries.empty() && last_folded == key.first) {
            std::vector<std::string>& merged = entries.back().pages;
            for (std::string& label : labels)
                if (std::find(merged.begin(), merged.end(), label) == merged.end())
                    merged.push_back(std::move(label));
            continue;
        }
        entries.push_back({key.second, std::move(labels)});
        last_folded = key.first;
    }
    return entries;
}

std::optional<MergePair> MergePairs::next() {
    while (at_ < names_.size()) {
        const std::size_t i = at_++;
        const std::string_view name = trim_white_space(names_[i]);
        if (name.empty()) continue;
        return MergePair{std::string(name), i < values_.size() ? values_[i] : std::string()};
    }
    return std::nullopt;
}

std::vector<std::string> split_cells(std::string_view line, char32_t separator) {
    const std::string cut = base::utf8::encode(separator);
    std::vector<std::string> cells;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = cut.empty() ? std::string_view::npos : line.find(cut, from);
        if (at == std::string_view::npos) break;
        cells.emplace_back(line.substr(from, at - from));
        from = at + cut.size();
    }
    cells.emplace_back(line.substr(from));
    return cells;
}

std::vector<layout::model::Rect> item_bounds_by_id(std::span<const layout::model::Id> ids,
                                                   const layout::model::Document& document) {
    std::vector<layout::model::Rect> boxes;
    boxes.reserve(ids.size());
    for (const layout::model::Id id : ids)
        if (const layout::model::Item* item = find_document_item(document, id))
            boxes.push_back(layout::model::item_extent(*item));
    return boxes;
}

std::optional<ItemAppearance> ItemAppearances::next() {
    while (at_ < ids_.size()) {
        const layout::model::Id id = ids_[at_++];
        if (const layout::model::Item* item = find_document_item(document_, id))
            return ItemAppearance{id, layout::compose::resolve_object_style(document_.styles.objects, *item)};
    }
    return std::nullopt;
}

}  // namespace quirel_app::editor::extras
