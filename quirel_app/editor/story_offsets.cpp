#include "quirel_app/editor/story_offsets.hpp"

#include <algorithm>
#include <span>
#include <variant>

#include "layout/compose/story_text_model.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::model::BlockList;
using layout::model::TextPos;

std::size_t block_bytes(const layout::model::Block& block) {
    const auto* para = std::get_if<layout::model::Para>(&block);
    return (para ? layout::model::paragraph_text_length(*para) : 0) +
           layout::compose::kParagraphSeparator.size();
}

std::size_t chunk_bytes(std::span<const layout::model::Block> blocks) {
    std::size_t bytes = 0;
    for (const layout::model::Block& block : blocks) bytes += block_bytes(block);
    return bytes;
}

}  // namespace

std::size_t story_offset_of(const layout::model::BlockList& blocks, TextPos pos) {
    return story_offset_from(blocks, pos, 0, 0);
}

std::size_t story_offset_from(const layout::model::BlockList& blocks, TextPos pos, std::size_t first,
                              std::size_t begin) {
    if (blocks.empty()) return 0;
    const std::size_t index = std::min(pos.paragraph, blocks.size() - 1);
    std::size_t start = begin;
    for (std::size_t i = first; i < index; ++i) {
        const auto* para = std::get_if<layout::model::Para>(&blocks[i]);
        start += (para ? layout::model::paragraph_text_length(*para) : 0) +
                 layout::compose::kParagraphSeparator.size();
    }
    const auto* para = std::get_if<layout::model::Para>(&blocks[index]);
    const std::size_t length = para ? layout::model::paragraph_text_length(*para) : 0;
    return start + std::min(pos.offset, length);
}

const std::vector<std::size_t>& StoryOffsets::count(const BlockList& blocks) {
    return chunk_bytes_.update(blocks, chunk_bytes);
}

std::size_t StoryOffsets::offset_of(const BlockList& blocks, TextPos pos) {
    if (blocks.empty()) return 0;
    const std::vector<std::size_t>& bytes = count(blocks);
    const std::size_t index = std::min(pos.paragraph, blocks.size() - 1);
    const std::size_t in = blocks.chunk_of(index);
    std::size_t begin = 0;
    for (std::size_t c = 0; c < in; ++c) begin += bytes[c];
    return story_offset_from(blocks, pos, blocks.chunk_begin(in), begin);
}

TextPos StoryOffsets::locate(const BlockList& blocks, std::size_t offset) {
    const std::vector<std::size_t>& bytes = count(blocks);
    const std::size_t separator = layout::compose::kParagraphSeparator.size();
    std::size_t begin = 0;
    std::size_t c = 0;
    // A chunk is passed over when the offset lies beyond the end of its last block's text.
    while (c < bytes.size() && offset + separator > begin + bytes[c]) begin += bytes[c++];
    return layout::compose::locate_story_offset_from(blocks, offset, blocks.chunk_begin(c), begin);
}

}  // namespace quirel_app::editor::text
