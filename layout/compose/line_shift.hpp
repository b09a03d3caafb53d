#pragma once

#include "text_engine/layout_records.hpp"

namespace layout::compose {

// Moves what a composed line draws (glyphs, decorations, clusters) right by dx; the line's own position
// is the caller's to change. Glyphs and decorations sit on the baseline, so they need no vertical move.
inline void shift_line_content(text_engine::ComposedLine& line, float dx) {
    text_engine::keep_line_clusters(line);  // spans moved apart round as they did before
    for (auto& run : line.glyph_runs) run.glyphs.shift(dx);
    for (auto& d : line.decorations) {
        d.x0 += dx;
        d.x1 += dx;
    }
    for (auto& c : line.clusters) {
        c.x0 += dx;
        c.x1 += dx;
    }
}

}  // namespace layout::compose
