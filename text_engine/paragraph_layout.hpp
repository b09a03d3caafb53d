#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/layout_records.hpp"
#include "text_engine/line_content.hpp"
#include "text_engine/shape_paragraph.hpp"

namespace text_engine {

// What a paragraph's layout needs that does not depend on where it lands: its shaped text (the drop
// cap's enlarged form when it has one), break items and default line metrics. Any thread can make it with
// its own font collection; laying it out needs no fonts.
struct PreparedParagraph {
    ShapedParagraph shaped;
    std::uint64_t start = 0;  // the first byte after the drop cap
    bool has_drop_cap = false;
    std::uint64_t drop_cap_lines = 0;
    std::uint64_t drop_cap_end = 0;
    float drop_cap_width = 0.0f;
    LineMetrics defaults;
    std::vector<BreakItem> items;
    // Whether `items` leave the words' hyphenation points out (see first_pass_break_items); they are
    // then made with `hyphenation`, whose cache outlives the paragraph, when the breaker asks for them.
    bool word_points_left_out = false;
    HyphenationContext hyphenation;
    // Breaks chosen ahead for assumed slots, with the width of every line the breaker asked about. Layout
    // takes them only where the real slots give exactly those widths, so the lines come out the same.
    std::vector<float> guessed_widths;
    std::vector<BreakLine> guessed_lines;
    // The content of the guessed lines, made ahead when asked, each with the input it was made from
    // (its tab stops are the paragraph's own). Layout takes a line's where its input is the same.
    struct BuiltLine {
        LineContentInput input;
        ComposedLine line;
    };
    std::vector<BuiltLine> built_lines;
};

PreparedParagraph prepare_paragraph(const ParagraphInput& paragraph, FontCollection& fonts,
                                    const HyphenationContext& hyphenation);

// Chooses the breaks ahead for lines that each get the whole width of `region` (a plain rectangle);
// with `build_lines`, makes those lines' content too, so that placing them only takes it.
void guess_line_breaks(PreparedParagraph& prepared, const ParagraphInput& paragraph, const TextRegion& region,
                       bool build_lines = false);

// Lays a prepared paragraph out as `layout_paragraph` does.
ParagraphOutcome layout_prepared_paragraph(std::uint64_t index, const ParagraphInput& paragraph,
                                           const PreparedParagraph& prepared,
                                           const std::vector<TextRegion>& regions, LayoutCursor& cursor,
                                           float carried_space, const RelayoutRequest& request,
                                           LayoutResult& result);

// Lays a paragraph out again from its lines of an earlier layout, without shaping or breaking it: the
// lines keep their breaks and move to their new slots, sharing their glyphs with the earlier ones. The
// caller vouches that the paragraph is unchanged and that every region either layout could reach has one
// plain shape and width, so that the breaks would come out the same. None when the lines cannot simply
// move (a drop cap, a baseline grid, a line without its slot); the paragraph is then laid out in full.
std::optional<ParagraphOutcome> move_paragraph_lines(std::uint64_t index, const ParagraphInput& paragraph,
                                                     const std::vector<const ComposedLine*>& earlier,
                                                     const std::vector<TextRegion>& regions,
                                                     LayoutCursor& cursor, float carried_space,
                                                     const RelayoutRequest& request, LayoutResult& result);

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
