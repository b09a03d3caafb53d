#pragma once

#include <cstdint>

#include "layout/model/text_props.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/tab_stops.hpp"

namespace text_engine {

// Line alignment codes: justified lines 0..3 (last line left, centre, right, justified), then 4 left,
// 5 centre, 6 right; 7 places like left.
enum class LineAlignment : std::uint8_t {
    JustifyLastLeft = 0,
    JustifyLastCenter = 1,
    JustifyLastRight = 2,
    JustifyAll = 3,
    Left = 4,
    Center = 5,
    Right = 6,
};

LineAlignment line_alignment_of(const layout::model::Align& align);

struct LineContentInput {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool hyphenated = false;
    bool justified = false;
    float ratio = 0.0f;      // the breaker's, on a justified line; else its shrink alone, at most 0
    float available = 1.0f;  // width between the indents
    LineAlignment alignment = LineAlignment::Left;
    float origin = 0.0f;     // slot x0 plus the indent
    float max_size = 12.0f;  // largest format size of the paragraph, for letter spacing
    const layout::model::Spacing* spacing = nullptr;
    const TabContext* tabs = nullptr;
};

// Fills the line's glyph runs, cluster spans and decorations.
void build_line_content(const ShapedParagraph& shaped, const LineContentInput& input, ComposedLine& line);

}  // namespace text_engine
