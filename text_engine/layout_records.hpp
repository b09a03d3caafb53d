#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geometry/path.hpp"
#include "layout/model/text_format.hpp"
#include "layout/model/vertical_align.hpp"
#include "text_engine/font_handle.hpp"
#include "text_engine/glyph_list.hpp"
#include "text_engine/rare_list.hpp"

namespace text_engine {

// A format and the byte offset in the paragraph text where it ends.
struct StyledRun {
    std::uint64_t end = 0;
    layout::model::TextFormat style;
};

// One paragraph handed to layout; layout reads it and never changes it.
struct ParagraphInput {
    std::string text;
    layout::model::ParaStyle style;
    std::vector<StyledRun> spans;
};

// Appends text with its format; equal to the last run's format extends that run.
void push_styled_text(ParagraphInput& paragraph, std::string_view text, layout::model::TextFormat format);

struct FrameRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

struct BaselineGrid {
    float offset = 0.0f;
    float increment = 0.0f;
};

// One frame of a chain, in threading order.
struct Frame {
    std::variant<FrameRect, geometry::Path> shape;
    std::uint16_t columns = 1;  // 0 is taken as 1
    float gutter = 0.0f;
    float inset = 0.0f;
    layout::model::VerticalAlign vertical_align = layout::model::VerticalAlign::Top;
    std::vector<geometry::Path> exclusions;
    bool auto_height = false;
    std::optional<BaselineGrid> baseline_grid;
};

struct Segment {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};
using Polygon = std::vector<Segment>;

// One column of an accepted frame.
struct TextRegion {
    std::vector<Polygon> wrap_polygons;
    std::optional<Polygon> shape_polygon;  // path frames only
    std::uint64_t frame = 0;
    std::uint64_t column = 0;
    std::optional<BaselineGrid> baseline_grid;
    float x0 = 0.0f;
    float x1 = 0.0f;
    float top = 0.0f;
    float bottom = std::numeric_limits<float>::infinity();
};

struct LayoutCursor {
    std::uint32_t has_position = 0;  // 0: at the top of the region
    float y = 0.0f;                  // baseline of the last line placed
    std::uint64_t region = 0;
    float carried_space = 0.0f;  // space after of the paragraph laid last
};

struct GlyphRun {
    GlyphList glyphs;
    FontHandle font;
    std::uint64_t style = 0;
    float size = 0.0f;
    float h_scale = 1.0f;
    float rise = 0.0f;  // the run's baseline below the line's (above when negative), as a superscript's
    std::uint32_t paint = 0;
    std::uint8_t rtl = 0;
    // The run's glyphs give the line's caret spans, one a glyph before `caret_end` (see line_clusters).
    bool caret_spans = false;
    std::uint32_t caret_end = 0;
};

struct ClusterSpan {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    float x0 = 0.0f;
    float x1 = 0.0f;
    std::uint8_t rtl = 0;
};

struct LineDecoration {
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y = 0.0f;  // below the line's baseline
    float thickness = 0.0f;
    std::uint32_t paint = 0;
    std::uint8_t kind = 0;  // 0 underline, 1 strikethrough
};

// A book holds one of these a line, so what most lines leave empty is one pointer wide, and offsets and
// indices are 32-bit as the glyphs' are.
struct ComposedLine {
    std::vector<GlyphRun> glyph_runs;
    RareList<ClusterSpan> clusters;  // none kept when the runs' glyphs give them
    RareList<LineDecoration> decorations;
    std::uint32_t paragraph = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t next_start = 0;
    std::uint32_t frame = 0;
    std::uint32_t column = 0;
    float x = 0.0f;
    float width = 0.0f;
    float baseline = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float ratio = 0.0f;
    std::uint8_t hyphenated = 0;
    std::uint8_t rtl = 0;
};

// Where glyph i of the run sits on the page's vertical: a line is moved by its baseline alone.
inline float glyph_y(const ComposedLine& line, const GlyphRun& run, std::size_t i) {
    return line.baseline + (run.rise + run.glyphs.rise(i));
}
inline float decoration_y(const ComposedLine& line, const LineDecoration& decoration) {
    return line.baseline + decoration.y;
}

// The line's caret spans in order: those it keeps, else those its runs' glyphs give.
std::vector<ClusterSpan> line_clusters(const ComposedLine& line);
// Makes the line keep its caret spans itself, so that they can change apart from the glyphs.
void keep_line_clusters(ComposedLine& line);
// Visits the caret spans of a run's glyphs: one a glyph before `caret_end`, from the glyph's cluster to
// the next one's (or `caret_end`), as wide as the glyph's advance; stops when `visit` returns false.
template <typename Visit>
bool for_each_glyph_span(const GlyphRun& run, Visit&& visit) {
    // Read in order, each glyph once: a list kept small reads its next glyph in one step.
    auto at = run.glyphs.begin();
    const auto last = run.glyphs.end();
    if (at == last) return true;
    PlacedGlyph g = *at;
    while (true) {
        const bool more = ++at != last;
        const PlacedGlyph following = more ? PlacedGlyph(*at) : PlacedGlyph{};
        if (g.cluster < run.caret_end) {
            const std::uint32_t next = more ? following.cluster : run.caret_end;
            const std::uint32_t end = next < run.caret_end ? next : run.caret_end;
            if (!visit(ClusterSpan{g.cluster, end, g.x, g.x + g.advance, run.rtl})) return false;
        }
        if (!more) return true;
        g = following;
    }
}
void append_glyph_spans(const GlyphRun& run, std::vector<ClusterSpan>& out);

struct FrameLineRange {
    std::uint64_t first_line = 0;
    std::uint64_t end_line = 0;
    float bottom = 0.0f;
};

struct LayoutOverflow {
    std::uint64_t flag = 0;  // 1: the text did not fit
    std::uint64_t paragraph = 0;
    std::uint64_t offset = 0;
};

struct LayoutResult {
    LayoutOverflow overflow;
    std::vector<ComposedLine> lines;
    std::vector<FrameLineRange> frame_line_ranges;
    std::vector<LayoutCursor> paragraph_starts;
    LayoutCursor end_cursor;
};

struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_height = 0.0f;
};

struct ParagraphDone {};
struct ParagraphOverflow {
    std::uint64_t paragraph = 0;
    std::uint64_t offset = 0;
};
struct ParagraphRelayout {
    std::uint64_t line = 0;  // 0: move the whole paragraph to the next region
};
// Variants in tag order: Done 0, Overflow 1, Relayout 2.
using ParagraphOutcome = std::variant<ParagraphDone, ParagraphOverflow, ParagraphRelayout>;

struct RelayoutRequest {
    std::uint64_t forced_break = 0;
    std::uint64_t line = 0;
    std::uint8_t allow_keep = 1;
};

}  // namespace text_engine
