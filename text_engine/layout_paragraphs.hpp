#pragma once

#include <vector>

#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/layout_records.hpp"

namespace text_engine {

// The paragraph with every number made safe: non-finite values take their defaults, finite ones are
// clamped into range. None when nothing needed changing.
std::optional<ParagraphInput> normalized_paragraph(const ParagraphInput& paragraph);

// Lays the paragraphs one after another into the column regions of the frames, from `start` on.
LayoutResult layout_paragraphs(const std::vector<ParagraphInput>& paragraphs,
                               const std::vector<Frame>& frames, FontCollection& fonts,
                               const HyphenationContext& hyphenation, LayoutCursor start);

// Each frame's first line, one past its last, and its largest line bottom (NaN bottoms ignored).
std::vector<FrameLineRange> frame_line_ranges(const std::vector<ComposedLine>& lines,
                                              std::size_t frame_count);

}  // namespace text_engine
