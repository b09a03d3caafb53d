#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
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

}  // namespace quirel_app::editor::extras
