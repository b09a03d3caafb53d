#pragma once

#include <cstdint>
#include <optional>

#include "text_engine/color_glyphs.hpp"
#include "text_engine/font_face.hpp"

namespace text_engine {

// Walks the glyph's version 1 paint graph into the painter. None when the glyph has no version 1
// paint; false when the graph is malformed (too deep, cyclic, or too large).
std::optional<bool> paint_colr_v1_glyph(const FontFace& face, std::uint32_t glyph,
                                        ColorLayerPainter& painter);

}  // namespace text_engine
