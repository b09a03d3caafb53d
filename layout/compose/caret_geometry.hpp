#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/point.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// One run of a paragraph: where it lies in the stored text and in the composed text.
struct OffsetSegment {
    std::uint64_t model_start = 0;
    std::uint64_t composed_start = 0;
    std::uint64_t model_length = 0;
    std::uint64_t composed_length = 0;
    std::optional<std::string> text;  // none for an object run
    friend bool operator==(const OffsetSegment&, const OffsetSegment&) = default;
};

// Relates offsets of a paragraph's stored text to those of its composed text.
struct ParagraphOffsetMap {
    std::vector<OffsetSegment> segments;
    std::uint64_t prefix = 0;  // the list label and its TAB
    std::uint64_t composed_length = 0;
};

std::optional<ParagraphOffsetMap> paragraph_offset_map(const model::Document& document,
                                                       const ComposedTexts& texts,
                                                       const model::BlockList& blocks, std::size_t paragraph);

// Stored offset to composed offset, and back.
std::uint64_t display_offset_of(const ParagraphOffsetMap& map, std::uint64_t offset);
std::uint64_t text_offset_of(const ParagraphOffsetMap& map, std::uint64_t offset);

// The caret as a vertical segment in page coordinates.
struct CaretGeometry {
    geometry::Point top;
    geometry::Point bottom;
    std::uint64_t page_index = 0;
};

// Corners top-left, top-right, bottom-right, bottom-left in page coordinates.
struct SelectionQuad {
    std::uint64_t page_index = 0;
    std::array<geometry::Point, 4> corners;
};

// A point of a frame's own space (x along the line, y down) on the page: through the transform, or
// along the path for text set on one.
geometry::Point frame_point(const ChainFrame& frame, double x, double y);

// Where the caret before the display offset stands along the line: at the start of the first character
// at or after it, else at the end of the last one, else at the line's start.
double caret_x(const text_engine::ComposedLine& line, std::uint64_t offset);

std::optional<CaretGeometry> caret_geometry(const model::Document& document, const ComposedStory& story,
                                            const model::BlockList& blocks, TextPos at);

// The start (or end) of the line holding the position.
std::optional<TextPos> line_edge_offset(const model::Document& document, const ComposedStory& story,
                                        const model::BlockList& blocks, TextPos at, bool at_end);

std::vector<SelectionQuad> selection_rects(const model::Document& document, const ComposedStory& story,
                                           const model::BlockList& blocks, TextPos start, TextPos end);

// One character on, or back; across paragraph ends, skipping tables. Offsets inside a character are
// first snapped back to its start.
TextPos step_char(const model::BlockList& blocks, TextPos at, bool forward);
// One word on (to the start of the next word) or back (to the start of this or the previous word).
TextPos step_word(const model::BlockList& blocks, TextPos at, bool forward);

// What a document tab edits: inactive, or a story with a selection from anchor to caret.
struct TextEditingState {
    bool active = false;
    model::Id story = 0;
    TextPos anchor;
    TextPos caret;
    friend bool operator==(const TextEditingState&, const TextEditingState&) = default;
};

// The word at the position, from its start to its end; off a paragraph, the position alone.
std::pair<TextPos, TextPos> word_range(const model::BlockList& blocks, TextPos at);
// The whole paragraph, from its start to its end; a table block gives its start alone.
std::pair<TextPos, TextPos> paragraph_range(const model::BlockList& blocks, std::size_t paragraph);

// Selects the word at the caret; an inactive state, or one whose story is gone, comes back unchanged.
TextEditingState caret_word_range(const model::Document& document, TextEditingState state);

}  // namespace layout::compose
