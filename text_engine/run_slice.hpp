#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text_engine/shape_run.hpp"

namespace text_engine {

// The run's glyphs inside text[start, end) into `out` (its room reused); the cut part is shaped again when a
// cut falls where the shaper marked a glyph unsafe to break.
void slice_shaped_run(const ShapedRun& run, std::string_view text, std::uint64_t start, std::uint64_t end,
                      std::vector<ShapedGlyph>& out);

}  // namespace text_engine
