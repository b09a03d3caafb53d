#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/compose/object_style.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor::extras {

// A term of the index with the labels of the pages it is marked on.
struct IndexEntry {
    std::string term;
    std::vector<std::string> pages;
    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// The index markers of the laid-out paragraphs, one entry per term in index order; spellings that differ
// only in case join the first one in byte order.
std::vector<IndexEntry> collect_index_entries(const std::vector<layout::compose::ComposedStory>& composed,
                                              const layout::model::Document& document);

struct MergePair {
    std::string name;
    std::string value;
};

// Field names paired by position with a record's values: blank names are skipped, missing values empty.
class MergePairs {
  public:
    MergePairs(const std::vector<std::string>& names, const std::vector<std::string>& values)
        : names_(names), values_(values) {}
    std::optional<MergePair> next();

  private:
    const std::vector<std::string>& names_;
    const std::vector<std::string>& values_;
    std::size_t at_ = 0;
};

inline std::optional<MergePair> next_merge_pair(MergePairs& pairs) {
    return pairs.next();
}

// The line cut at every separator, cells as they stand, empty ones kept.
std::vector<std::string> split_cells(std::string_view line, char32_t separator);

// The page-space boxes of the items, in the order asked, looked up in the pages and then the page
// templates; an id found nowhere gives no box.
std::vector<layout::model::Rect> item_bounds_by_id(std::span<const layout::model::Id> ids,
                                                   const layout::model::Document& document);

struct ItemAppearance {
    layout::model::Id id = 0;
    layout::compose::ResolvedAppearance appearance;
};

// The items' looks under their object styles, one id at a time; ids found nowhere are skipped.
class ItemAppearances {
  public:
    ItemAppearances(std::span<const layout::model::Id> ids, const layout::model::Document& document)
        : ids_(ids), document_(document) {}
    std::optional<ItemAppearance> next();

  private:
    std::span<const layout::model::Id> ids_;
    const layout::model::Document& document_;
    std::size_t at_ = 0;
};

inline std::optional<ItemAppearance> item_ids_step(ItemAppearances& items) {
    return items.next();
}

}  // namespace quirel_app::editor::extras
