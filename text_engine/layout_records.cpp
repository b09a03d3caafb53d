#include "text_engine/layout_records.hpp"

#include <algorithm>

namespace text_engine {

void push_styled_text(ParagraphInput& paragraph, std::string_view text, layout::model::TextFormat format) {
    paragraph.text.append(text);
    if (!paragraph.spans.empty() && paragraph.spans.back().style == format) {
        paragraph.spans.back().end = paragraph.text.size();
        return;
    }
    paragraph.spans.push_back(StyledRun{paragraph.text.size(), std::move(format)});
}

void append_glyph_spans(const GlyphRun& run, std::vector<ClusterSpan>& out) {
    const std::size_t n = run.glyphs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PlacedGlyph& g = run.glyphs[i];
        if (g.cluster >= run.caret_end) continue;
        const std::uint32_t end =
            i + 1 < n ? std::min(run.glyphs[i + 1].cluster, run.caret_end) : run.caret_end;
        out.push_back({g.cluster, end, g.x, g.x + g.advance, run.rtl});
    }
}

std::vector<ClusterSpan> line_clusters(const ComposedLine& line) {
    std::vector<ClusterSpan> out = line.clusters;
    for (const GlyphRun& run : line.glyph_runs)
        if (run.caret_spans) append_glyph_spans(run, out);
    return out;
}

void keep_line_clusters(ComposedLine& line) {
    line.clusters = line_clusters(line);
    for (GlyphRun& run : line.glyph_runs) run.caret_spans = false;
}

}  // namespace text_engine
