#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::compose {

// The section that numbers a page: the greatest start at or before it, the last in the list among equals;
// none when every section starts later.
const model::Section* numbering_section(const std::vector<model::Section>& sections, std::uint64_t page);

// The number a page shows: its section's prefix and number, else its index plus 1 in decimal.
std::string page_label(const std::vector<model::Section>& sections, std::uint64_t page);

}  // namespace layout::compose
