#pragma once

#include <optional>

#include "layout/model/item.hpp"
#include "layout/model/story.hpp"

namespace layout::compose {

// Every setting the upper layer sets replaces the base's whole; unset ones keep the base's.
model::Appearance merge_appearance(const model::Appearance& base, const model::Appearance& upper);

// Overlays every cell setting that `upper` sets onto `resolved`.
void apply_cell_props(model::CellProps& resolved, const model::CellProps& upper);

// The shadow as drawn: none when it is off or would be invisible; offsets and blur limited to 500.
std::optional<model::Shadow> normalize_shadow(const model::Shadow& shadow);

}  // namespace layout::compose
