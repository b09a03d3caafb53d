#pragma once

#include <cstdint>
#include <vector>

#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/shape_paragraph.hpp"

namespace text_engine {

// Lays one paragraph into the regions from `cursor` on, appending its lines to `result` and moving the
// cursor to where the next paragraph starts. A relayout answer is given before any line is appended.
ParagraphOutcome layout_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                  const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                  float carried_space, const RelayoutRequest& request, FontCollection& fonts,
                                  const HyphenationContext& hyphenation, LayoutResult& result);

// The same for a paragraph already shaped with `shape_paragraph`.
ParagraphOutcome layout_shaped_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                         const ShapedParagraph& shaped,
                                         const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                         float carried_space, const RelayoutRequest& request,
                                         FontCollection& fonts, const HyphenationContext& hyphenation,
                                         LayoutResult& result);

}  // namespace text_engine
