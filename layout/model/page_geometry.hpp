#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::model {

// A document holds at most this many pages.
inline constexpr std::size_t kPageLimit = 10000;

// In a facing document pages with an odd index are left-hand pages; all others are right-hand pages.
bool is_left_page(const Setup& setup, std::size_t index);

// The page's own size, else the setup's; an index beyond the last page uses the setup's.
PageSize page_size(const Document& document, std::size_t index);

// The page inside its margins, `inside` and `outside` placed by the page's side.
Rect content_box(const Document& document, std::size_t index);

// One rectangle per column of the page grid within the content box.
std::vector<Rect> page_column_rects(const Document& document, std::size_t index);

// Pages shown side by side: [0], [1, 2], [3, 4], ... when facing, one page each otherwise.
std::vector<std::vector<std::size_t>> page_spreads(bool facing, std::size_t page_count);

// A page list chosen by the user as indices: empty means every page; otherwise the valid indices in order,
// repeats kept.
std::vector<std::size_t> normalize_page_list(std::size_t page_count, std::span<const std::size_t> pages);

Setup default_page_setup();

// The section that numbers a page: the greatest start at or before it, the last in the list among equals;
// none when every section starts later.
const Section* numbering_section(const std::vector<Section>& sections, std::uint64_t page);

// The number a page shows: its section's prefix and number, else its index plus 1 in decimal.
std::string page_label(const std::vector<Section>& sections, std::uint64_t page);
std::string page_label(const Document& document, std::size_t index);

}  // namespace layout::model
