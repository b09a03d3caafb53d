#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text_engine/layout_records.hpp"
#include "text_engine/line_run.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/tab_stops.hpp"

namespace text_engine {

// A tab whose stop has a leader: the gap it spans, from the line's content start.
struct TabLeader {
    std::size_t run = 0;  // shaped run holding the tab
    float x0 = 0.0f;
    float x1 = 0.0f;
    char32_t leader = 0;
};

// Stretches every TAB glyph of the line (runs in visual order) to its stop; returns the line width and
// records the leaders to draw.
float expand_tabs(std::vector<LineRun>& runs, std::string_view text, const TabContext& tabs,
                  std::vector<TabLeader>& leaders);

// The glyph run of one leader, copies spread across its gap; none when the font lacks the character or
// its glyph is too narrow. `origin` is the x of the line's content start.
std::optional<GlyphRun> leader_glyph_run(const TabLeader& leader, const ShapedParagraph& shaped,
                                         float origin);

}  // namespace text_engine
