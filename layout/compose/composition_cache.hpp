#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "layout/compose/block_expansion.hpp"
#include "layout/compose/composition_records.hpp"
#include "text_engine/break_items.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/frame_regions.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

struct StoryCacheKey {
    std::uint64_t story = 0;
    std::optional<std::uint64_t> template_page;
    friend bool operator==(const StoryCacheKey&, const StoryCacheKey&) = default;
};

struct StoryCacheKeyHash {
    std::size_t operator()(const StoryCacheKey& key) const noexcept {
        std::size_t h = std::hash<std::uint64_t>{}(key.story);
        if (key.template_page)
            h ^= std::hash<std::uint64_t>{}(*key.template_page + 1) * 0x9E3779B97F4A7C15ull;
        return h;
    }
};

struct BlockLines {
    std::vector<StoryLine> lines;
    std::shared_ptr<const std::string> text;
};

struct BlockResult {
    std::optional<std::uint64_t> page;
    std::variant<BlockLines, TableLayout> content;
    text_engine::LayoutCursor start;
    std::uint64_t content_key = 0;
};

struct StoryCacheEntry {
    std::vector<std::uint64_t> frame_keys;
    std::vector<BlockResult> blocks;
    text_engine::LayoutCursor end;
    bool overset = false;
};

// Long-lived state of composition: fonts, hyphenation, the per-story cache and the document-wide values.
struct LayoutContext {
    explicit LayoutContext(text_engine::FontCollection collection) : fonts(std::move(collection)) {}

    text_engine::FontCollection fonts;
    text_engine::HyphenationCache hyphenation;
    std::unordered_map<StoryCacheKey, StoryCacheEntry, StoryCacheKeyHash> stories;
    VariableValues variables;
    std::uint64_t paragraphs_this_pass = 0;
    std::uint64_t paragraphs_total = 0;
};

// The key of a block's resolved content: 0 for a paragraph that yielded nothing, 1 when it could not be
// written, else the fingerprint hash.
std::uint64_t content_key(const ExpandedBlock& resolved, const model::Block& stored);

std::uint64_t frame_key(const text_engine::Frame& frame, std::uint64_t page_index);

// Removes the story's entry from the cache, or gives a new one.
StoryCacheEntry take_entry(LayoutContext& context, const StoryCacheKey& key);
void store_entry(LayoutContext& context, const StoryCacheKey& key, StoryCacheEntry entry);

// None: nothing changed. Otherwise the block to flow from, with the entry left as it is.
std::optional<std::uint64_t> restart_index(const StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<bool>& keeps_with_next);

// None: nothing changed. Otherwise the block to flow from; the entry is cut to it and takes the new
// frame keys. `keeps_with_next[i]` tells whether block i is a paragraph that keeps with the next.
std::optional<std::uint64_t> restart_point(StoryCacheEntry& entry,
                                           const std::vector<std::uint64_t>& content_keys,
                                           const std::vector<std::uint64_t>& frame_keys,
                                           const std::vector<text_engine::ColumnRect>& regions,
                                           const std::vector<bool>& keeps_with_next);

std::uint64_t expansion_page(const StoryCacheEntry& entry, std::uint64_t block,
                             std::optional<std::uint64_t> template_page,
                             const std::vector<ChainFrame>& frames);

// Marks results whose text now lands on another page than it was expanded for; true when another pass
// is needed.
bool recheck_pages(StoryCacheEntry& entry, const std::vector<ChainFrame>& frames);

bool same_cursor(const text_engine::LayoutCursor& a, const text_engine::LayoutCursor& b);

}  // namespace layout::compose
