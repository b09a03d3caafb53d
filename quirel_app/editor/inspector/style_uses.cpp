#include "quirel_app/editor/inspector/style_uses.hpp"

#include <limits>
#include <span>
#include <variant>

namespace quirel_app::editor::inspector {

namespace {

void add_uses(StyleUses& to, const StyleUses& from) {
    for (const auto& [style, uses] : from) {
        std::uint32_t& sum = to[style];
        sum = uses > std::numeric_limits<std::uint32_t>::max() - sum
                  ? std::numeric_limits<std::uint32_t>::max()
                  : sum + uses;
    }
}

StyleUses count_chunk(std::span<const layout::model::Block> chunk) {
    StyleUses uses;
    for (const layout::model::Block& block : chunk)
        if (const auto* para = std::get_if<layout::model::Para>(&block); para && para->style)
            ++uses[*para->style];
    return uses;
}

}  // namespace

StyleUses count_style_uses(const layout::model::Document& document, StyleUsesMemo& memo) {
    std::unordered_map<const layout::model::Block*, StyleUses> chunks;
    StyleUses uses;
    for (const auto& story : document.stories) {
        const layout::model::BlockList& blocks = story->blocks;
        for (std::size_t c = 0; c < blocks.chunk_count(); ++c) {
            const std::span<const layout::model::Block> chunk = blocks.chunk(c);
            const auto [mine, fresh] = chunks.try_emplace(chunk.data());
            if (fresh) {
                const auto kept = memo.chunks.find(chunk.data());
                mine->second = kept != memo.chunks.end() ? kept->second : count_chunk(chunk);
            }
            add_uses(uses, mine->second);
        }
    }
    memo.stories = document.stories;
    memo.chunks = std::move(chunks);
    return uses;
}

}  // namespace quirel_app::editor::inspector
