#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/model/color.hpp"

namespace layout::model {

// An import brings at most this many colours of its own; text and cells of further ones keep their style's.
inline constexpr std::size_t kMostImportSwatches = 500;

// The swatch an imported colour is placed with: the first of the book's, then of `added`, whose colour is
// equal; else a new unnamed one (lists show its values) appended to `added`, its id after the book's and
// those added before. None once `added` is full.
std::optional<std::uint64_t> import_swatch(const SwatchBook& book, std::vector<Swatch>& added,
                                           const Color& color);

// Puts the swatches an import made into the book they were made for.
void add_import_swatches(SwatchBook& book, std::vector<Swatch> added);

}  // namespace layout::model
