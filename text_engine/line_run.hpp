#pragma once

#include <cstdint>
#include <vector>

#include "text_engine/shape_text.hpp"

namespace text_engine {

// One shaped run cut to a line, before placement.
struct LineRun {
    std::vector<ShapedGlyph> glyphs;
    std::size_t run = 0;  // index of the shaped run
    std::uint64_t cut_start = 0;
    std::uint64_t cut_end = 0;
    std::uint8_t level = 0;
};

}  // namespace text_engine
