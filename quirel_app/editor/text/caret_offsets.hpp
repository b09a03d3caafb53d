#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/story_offsets.hpp"
#include "quirel_app/editor/table_structure.hpp"

namespace quirel_app::editor::text {

using layout::model::TextPos;

// A table cell in a target's story: the table's block and the cell's grid position.
struct TargetCell {
    std::size_t block = 0;
    CellPosition at;
    friend bool operator==(const TargetCell&, const TargetCell&) = default;
};

// What a text-styling edit acts on: a story, and a range in it or (none) the whole story. With a cell,
// the range lies in the cell's paragraphs.
struct TextTarget {
    layout::model::Id story = 0;
    std::optional<std::pair<TextPos, TextPos>> range;
    std::optional<TargetCell> cell = std::nullopt;
    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

// The caret of the tab in view and its story in the document in view, valid until the next change: asked
// on every round of the event loop, a copy of a long story would cost more than the rest.
struct CaretStory {
    TextCaret caret;
    const layout::model::Story& story;
};

bool text_pos_less(const TextPos& a, const TextPos& b);
// Anchor and head, the lesser first.
std::pair<TextPos, TextPos> ordered_range(const TextCaret& caret);

// The caret's ordered range; else the caret in a table cell; else the stories of the selected text frames,
// whole; else nothing.
std::vector<TextTarget> current_text_selection(const Editor& editor);

// The blocks a target's text lies in: its story's own, or its cell's paragraphs as blocks, made into
// `cell`. None when gone. A story's are not copied: asked every frame, a copy costs a book's chunk table.
const layout::model::BlockList* target_blocks(const layout::model::Document& document,
                                              const TextTarget& target,
                                              std::optional<layout::model::BlockList>& cell);

// The blocks [first, end) of those that the target's range covers; all without a range.
std::pair<std::size_t, std::size_t> covered_blocks(const layout::model::BlockList& blocks,
                                                   const TextTarget& target);

// Runs `change` on the blocks a target's text lies in; a cell's are written back into the cell.
void change_target_blocks(layout::model::Document& document, const TextTarget& target,
                          const std::function<void(layout::model::BlockList&)>& change);
std::optional<CaretStory> caret_story(const Editor& editor);
// The same without the copy, for readers done before the next change.
const layout::model::Story* caret_story_in_view(const Editor& editor);

// The stories of the text frames among the items with these ids (through groups), in order, each once
// in a row.
std::vector<layout::model::Id> stories_of_items(const layout::model::Document& document,
                                                const std::vector<layout::model::Id>& ids);

// UTF-16 units of the text to its bytes: the first character starting at or after the unit, else the end.
std::size_t byte_offset_of_utf16(std::string_view text, std::size_t units);
// Bytes to UTF-16 units, counting the characters that start before the byte offset.
std::size_t utf16_offset_of_byte(std::string_view text, std::size_t bytes);

}  // namespace quirel_app::editor::text
