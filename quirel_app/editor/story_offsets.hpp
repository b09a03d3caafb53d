#pragma once

#include <cstddef>
#include <vector>

#include "base/chunk_memo.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_edit.hpp"

namespace quirel_app::editor::text {

// A position as a byte offset into the story's plain text, block and offset clamped.
std::size_t story_offset_of(const layout::model::BlockList& blocks, layout::model::TextPos pos);
// The same, counting from block `first`, whose text starts at story offset `begin`.
std::size_t story_offset_from(const layout::model::BlockList& blocks, layout::model::TextPos pos,
                              std::size_t first, std::size_t begin);

// Conversions between story offsets and positions that keep the bytes of each chunk of blocks from one
// call to the next: a story that still shares a chunk with the one counted before does not read its
// blocks again, so a keystroke in a long story costs a walk over its table of chunks rather than its runs.
class StoryOffsets {
  public:
    // As story_offset_of.
    std::size_t offset_of(const layout::model::BlockList& blocks, layout::model::TextPos pos);
    // As layout::compose::locate_story_offset.
    layout::model::TextPos locate(const layout::model::BlockList& blocks, std::size_t offset);

  private:
    const std::vector<std::size_t>& count(const layout::model::BlockList& blocks);

    // By chunk: each block's text and its separator.
    base::ChunkMemo<layout::model::Block, std::size_t> chunk_bytes_;
};

}  // namespace quirel_app::editor::text
