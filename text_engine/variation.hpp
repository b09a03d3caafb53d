#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "text_engine/font_info.hpp"
#include "text_engine/sfnt.hpp"

namespace text_engine {

struct AxisSetting {
    std::uint32_t tag = 0;
    float value = 0.0f;  // in the axis's user units
};

// The normalised coordinates (2.14, one per fvar axis) that realise the settings on a face whose axes
// are `axes`, mapped through `avar` (segment maps, and version 2 deltas when present). Axes that are not
// set stay at their default; a later setting for a tag wins.
std::vector<int> normalise_variations(std::span<const VariationAxis> axes,
                                      std::span<const AxisSetting> settings, Bytes avar);

// The summed delta of item (outer, inner) of an ItemVariationStore at `coords` (2.14); 0 when the store
// is absent or the item is not in it.
double item_variation_delta(Bytes store, std::uint32_t outer, std::uint32_t inner,
                            std::span<const int> coords);

}  // namespace text_engine
