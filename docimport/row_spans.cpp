#include "docimport/row_spans.hpp"

namespace docimport {

std::optional<RowSpans::Cover> RowSpans::covering(std::uint64_t column) const {
    const auto found = active_.find(column);
    if (found == active_.end()) return std::nullopt;
    return found->second.cover;
}

std::optional<std::uint64_t> RowSpans::next_covered(std::uint64_t column) const {
    const auto found = active_.lower_bound(column);
    if (found == active_.end()) return std::nullopt;
    return found->first;
}

void RowSpans::add(std::uint64_t column, std::uint16_t colspan, std::uint64_t rows, CellPlace origin) {
    if (rows <= 1) return;
    added_.emplace_back(column, Span{Cover{colspan == 0 ? std::uint16_t{1} : colspan, origin}, rows - 1});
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

void grow_row_span(std::vector<ImportRow>& rows, CellPlace origin) {
    if (origin.row >= rows.size() || origin.cell >= rows[origin.row].cells.size()) return;
    std::uint32_t& span = rows[origin.row].cells[origin.cell].row_span;
    if (span == 0) span = 1;
    if (span != UINT32_MAX) ++span;
}

}  // namespace docimport
