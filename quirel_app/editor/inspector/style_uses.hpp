#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "layout/model/document.hpp"
#include "quirel_app/editor/chunk_memo.hpp"

namespace quirel_app::editor::inspector {

// The paragraphs of every story by paragraph style, table cells not counted.
using StyleUses = std::unordered_map<std::string, std::uint32_t>;

// What the last count read, by chunk of blocks.
using StyleUsesMemo = ChunkMemo<StyleUses>;

// The same count, reading again only the chunks of blocks the memo does not hold; the memo then holds
// this document's.
StyleUses count_style_uses(const layout::model::Document& document, StyleUsesMemo& memo);

}  // namespace quirel_app::editor::inspector
