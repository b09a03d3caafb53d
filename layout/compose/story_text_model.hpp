#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::compose {

// The editing half (runs, splitting, inserting) lives with the records; the reading half and the range
// deletion are here, counting text the same way.
using model::insert_paragraph_text;
using model::insert_story_text;
using model::new_paragraph;
using model::normalize_runs;
using model::same_format;
using model::split_paragraph;
using model::split_run_at;
using model::TextPos;

// A character style id and the run's own settings.
struct CharFormat {
    std::optional<std::string> style;
    model::CharProps props;
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// U+2029, written between blocks of a story's plain text.
inline constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

// 0, the end, or an offset whose byte is not a UTF-8 continuation byte.
bool is_char_boundary(std::string_view text, std::size_t offset);
// Clamped to the text and moved back to the nearest character boundary.
std::size_t snap_offset(std::string_view text, std::size_t offset);

// The paragraph text of a block; a table reads as empty.
std::string block_text(const model::Block& block);

// Removes the bytes [from, to) (both snapped) and normalises the runs.
void delete_paragraph_range(model::Para& para, std::size_t from, std::size_t to);

// Deletes from start to end across blocks, joining what is left of the last paragraph onto the first.
// Returns the start. An end beyond the last block is taken as the end of the story.
TextPos delete_story_range(model::BlockList& blocks, TextPos start, TextPos end);

// The format that text typed at the position takes; the default format when there is no such paragraph.
CharFormat run_format_at(const model::BlockList& blocks, TextPos at);

// The position of a byte offset in the story's plain text; past the end, the end of the last paragraph.
TextPos locate_story_offset(const model::BlockList& blocks, std::size_t offset);
// The same, walking from block `first`, whose text starts at story offset `begin` (at most `offset`).
TextPos locate_story_offset_from(const model::BlockList& blocks, std::size_t offset, std::size_t first,
                                 std::size_t begin);

// The end of the last paragraph (trailing tables skipped); (0, 0) when there is none.
TextPos story_end_position(const model::BlockList& blocks);

// The blocks' texts joined by U+2029, objects as U+FFFC and tables empty.
std::string story_plain_text(const model::BlockList& blocks);

// The text of a selection with LF between paragraphs; objects leave no trace.
std::string story_range_text(const model::BlockList& blocks, TextPos start, TextPos end);

std::vector<model::Id> item_ids(const std::vector<model::Item>& items);

}  // namespace layout::compose
