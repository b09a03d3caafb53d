#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pdf_engine {

// The CID of every glyph of a CID-keyed CFF table (index = glyph id), read from its charset; none for a
// name-keyed or unreadable table.
std::optional<std::vector<std::uint16_t>> cff_glyph_cids(std::span<const std::uint8_t> cff);

}  // namespace pdf_engine
