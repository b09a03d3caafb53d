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
    for_each_glyph_span(run, [&out](const ClusterSpan& span) {
        out.push_back(span);
        return true;
    });
}

std::vector<ClusterSpan> line_clusters(const ComposedLine& line) {
    std::vector<ClusterSpan> out(line.clusters.begin(), line.clusters.end());
    for (const GlyphRun& run : line.glyph_runs)
        if (run.caret_spans) append_glyph_spans(run, out);
    return out;
}

void keep_line_clusters(ComposedLine& line) {
    line.clusters = line_clusters(line);
    for (GlyphRun& run : line.glyph_runs) run.caret_spans = false;
}

}  // namespace text_engine
