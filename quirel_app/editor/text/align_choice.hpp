#pragma once

#include <cstdint>

#include "layout/model/text_props.hpp"

namespace quirel_app::editor::text {

// The alignments the paragraph option rows offer, as their option bytes hold them.
enum class AlignChoice : std::uint8_t { Left = 0, Centre = 1, Right = 2, Justify = 3, AllLines = 4 };

// The paragraph alignment a choice stands for; a byte past the last choice justifies with the last line
// at the start.
layout::model::Align align_of(AlignChoice choice);

// The choice that shows an alignment: a justified last line is AllLines, any other justified one Justify.
AlignChoice align_choice(const layout::model::Align& align);

}  // namespace quirel_app::editor::text
