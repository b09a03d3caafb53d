#pragma once

#include <cstdint>
#include <string_view>

#include "layout/model/story.hpp"

namespace layout::model {

// A "body" paragraph of one run at 13 pt in the swatch's colour, 10 pt after it; nothing else of its own.
Para sample_body_paragraph(std::string_view text, std::uint64_t swatch);

}  // namespace layout::model
