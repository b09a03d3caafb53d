#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "layout/model/document.hpp"

namespace quirel_app::editor::inspector {

// The paragraphs of every story by paragraph style, table cells not counted.
using StyleUses = std::unordered_map<std::string, std::uint32_t>;

// What the last count read: the counts of each chunk of blocks, by its address, and the stories that
// hold those chunks, so that no address in it can come back for another chunk.
struct StyleUsesMemo {
    layout::model::StoryList stories;
    std::unordered_map<const layout::model::Block*, StyleUses> chunks;
};

// The same count, reading again only the chunks of blocks the memo does not hold; the memo then holds
// this document's.
StyleUses count_style_uses(const layout::model::Document& document, StyleUsesMemo& memo);

}  // namespace quirel_app::editor::inspector
