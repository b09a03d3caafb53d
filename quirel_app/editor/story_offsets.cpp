#include "quirel_app/editor/story_offsets.hpp"

#include <algorithm>
#include <variant>

#include "layout/compose/story_text_model.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::model::BlockList;
using layout::model::TextPos;

constexpr std::size_t chunk = BlockList::chunk_size;

std::size_t block_bytes(const layout::model::Block& block) {
    const auto* para = std::get_if<layout::model::Para>(&block);
    return (para ? layout::model::paragraph_text_length(*para) : 0) +
           layout::compose::kParagraphSeparator.size();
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

void StoryOffsets::count(const BlockList& blocks) {
    const std::size_t chunks = (blocks.size() + chunk - 1) / chunk;
    chunk_bytes_.resize(chunks);
    for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t first = c * chunk;
        // While both lists hold a chunk, its elements have one address in both: the very same blocks.
        if (first < counted_.size() && &counted_[first] == &blocks[first]) continue;
        std::size_t bytes = 0;
        for (std::size_t i = first; i < std::min(first + chunk, blocks.size()); ++i)
            bytes += block_bytes(blocks[i]);
        chunk_bytes_[c] = bytes;
    }
    counted_ = blocks;
}

std::size_t StoryOffsets::offset_of(const BlockList& blocks, TextPos pos) {
    if (blocks.empty()) return 0;
    count(blocks);
    const std::size_t index = std::min(pos.paragraph, blocks.size() - 1);
    std::size_t begin = 0;
    for (std::size_t c = 0; c < index / chunk; ++c) begin += chunk_bytes_[c];
    return story_offset_from(blocks, pos, index / chunk * chunk, begin);
}

TextPos StoryOffsets::locate(const BlockList& blocks, std::size_t offset) {
    count(blocks);
    const std::size_t separator = layout::compose::kParagraphSeparator.size();
    std::size_t begin = 0;
    std::size_t c = 0;
    // A chunk is passed over when the offset lies beyond the end of its last block's text.
    while (c < chunk_bytes_.size() && offset + separator > begin + chunk_bytes_[c])
        begin += chunk_bytes_[c++];
    return layout::compose::locate_story_offset_from(blocks, offset, c * chunk, begin);
}

}  // namespace quirel_app::editor::text
