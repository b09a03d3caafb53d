#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"

namespace layout::model {

// A position in a story: a block index and a byte offset into that block's paragraph text.
struct TextPos {
    std::size_t paragraph = 0;
    std::size_t offset = 0;
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

// Two runs have the same format when both are text runs with the same character style, equal settings and
// equal links.
bool same_format(const Run& a, const Run& b);

// Drops empty text runs and merges each text run into the run before it when both have the same format.
void normalize_runs(Para& para);

// Makes a run boundary at a byte offset; returns the index of the run that begins there (the run count when
// the offset is at or past the end). An offset inside an object run or a character is not split.
std::size_t split_run_at(Para& para, std::size_t offset);

// Inserts text taking the format of the text before it; returns the offset after it.
std::size_t insert_paragraph_text(Para& para, std::size_t offset, std::string_view text);

// Breaks the paragraph at a block index in two at a byte offset. A split at the end gives the new paragraph
// the style's `next` style with nothing of its own set. None when the block is missing or a table.
std::optional<TextPos> split_paragraph(const StyleList<ParagraphStyle>& styles, BlockList& blocks,
                                       std::size_t index, std::size_t offset);

// Inserts text that may hold line breaks (LF, CR LF, CR or U+2029), one paragraph per line; control
// characters other than TAB are dropped. Returns the position after the inserted text.
TextPos insert_story_text(const StyleList<ParagraphStyle>& styles, BlockList& blocks, TextPos at,
                          std::string_view text);

// A paragraph with an optional style and one plain run of the text (no run for an empty text).
Para new_paragraph(std::optional<std::string> style, std::string_view text);

}  // namespace layout::model
