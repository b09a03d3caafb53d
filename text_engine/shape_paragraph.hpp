#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_engine/font_collection.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/shape_run.hpp"

namespace text_engine {

struct ShapedParagraph {
    std::string text;
    std::vector<StyledRun> spans;
    std::vector<ShapedRun> runs;   // logical order
    std::vector<float> positions;  // pen x before every byte; one more entry than the text has bytes
    std::uint8_t base_level = 0;
};

// The paragraph's format spans: ends clamped to the text and moved onto character boundaries, empty
// spans dropped, the last one reaching the text's end; one default span when there are none.
std::vector<StyledRun> paragraph_spans(const ParagraphInput& paragraph);

// Itemises by bidi level, script, font (with fallback) and small-caps synthesis, and shapes each run.
// Needs the collection to itself for the call.
ShapedParagraph shape_paragraph(const ParagraphInput& paragraph, FontCollection& collection);

}  // namespace text_engine
