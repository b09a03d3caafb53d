#pragma once

#include "text_engine/layout_records.hpp"

namespace layout::compose {

// Moves what a composed line draws (glyphs, decorations, clusters) by dx, dy; the line's own position
// is the caller's to change. Clusters are horizontal spans only.
inline void shift_line_content(text_engine::ComposedLine& line, float dx, float dy) {
    text_engine::keep_line_clusters(line);  // spans moved apart round as they did before
    for (auto& run : line.glyph_runs)
        for (auto& g : run.glyphs) {
            g.x += dx;
            g.y += dy;
        }
    for (auto& d : line.decorations) {
        d.x0 += dx;
        d.x1 += dx;
        d.y += dy;
    }
    for (auto& c : line.clusters) {
        c.x0 += dx;
        c.x1 += dx;
    }
}

}  // namespace layout::compose
