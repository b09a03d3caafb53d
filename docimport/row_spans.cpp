#include "docimport/row_spans.hpp"

namespace docimport {

std::optional<std::uint16_t> RowSpans::covering(std::uint64_t column) const {
    const auto found = active_.find(column);
    if (found == active_.end()) return std::nullopt;
    return found->second.colspan;
}

std::optional<std::uint64_t> RowSpans::next_covered(std::uint64_t column) const {
    const auto found = active_.lower_bound(column);
    if (found == active_.end()) return std::nullopt;
    return found->first;
}

void RowSpans::add(std::uint64_t column, std::uint16_t colspan, std::uint64_t rows) {
    if (rows > 1) added_.emplace_back(column, Span{colspan == 0 ? std::uint16_t{1} : colspan, rows - 1});
}

void RowSpans::next_row() {
    for (auto it = active_.begin(); it != active_.end();) {
        if (--it->second.rows_left == 0) {
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [column, span] : added_) active_.insert_or_assign(column, span);
    added_.clear();
}

}  // namespace docimport
