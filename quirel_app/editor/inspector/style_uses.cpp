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
    StyleUses uses;
    add_chunk_counts(document, memo, count_chunk, [&](const StyleUses& chunk) { add_uses(uses, chunk); });
    return uses;
}

}  // namespace quirel_app::editor::inspector
