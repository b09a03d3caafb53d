#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <unordered_set>
#include <vector>

#include "layout/model/document.hpp"

namespace doc_format {

// Why a document read from outside is refused.
class LimitError {
  public:
    enum class Kind : std::uint8_t {
        TooManyPages,
        TooManyParts,
        TooMuchText,
        GroupsNestTooDeep,
        TooManyItems,
        IdsDoNotHoldTogether,
        TableTooLarge,
    };

    explicit LimitError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::string to_string() const;
    friend bool operator==(const LimitError&, const LimitError&) = default;

  private:
    Kind kind_;
};

inline constexpr std::size_t max_pages = 10000;
inline constexpr std::size_t max_items = 500000;
inline constexpr std::size_t max_item_level = 32;
// Blocks of all stories together.
inline constexpr std::size_t max_blocks = 2000000;
// The id counter and every id + 1 stay at or below this, leaving room for the ids that edits of an
// accepted document take, so that it still opens after it is saved.
inline constexpr std::uint64_t max_next_id = (std::uint64_t{1} << 62) - (std::uint64_t{1} << 32);

// The blocks of all stories together, as max_blocks counts them.
std::size_t block_count(const layout::model::Document& d);

// Checks a document read from outside and repairs it in place: numbers clamped into their ranges,
// dangling references dropped, duplicate item ids renumbered, a layer and a page added when there are
// none, the id counter moved above every id. On failure the document must be thrown away: some repairs
// may already have been made.
std::expected<void, LimitError> check_document(layout::model::Document& document);

// What a reader knows of the document it has just read, which spares the checks their walk over it.
struct ReadFacts {
    // Every story holds paragraphs only, and no run an inline object: nothing in their text to repair.
    bool plain_text = false;
};
std::expected<void, LimitError> check_document(layout::model::Document& document, ReadFacts facts);

// Checks and repairs one item list at a nesting level (0 for a page or template side); `item_count`
// counts the items of the whole document.
std::expected<void, LimitError> check_items(std::vector<layout::model::Item>& items, std::size_t level,
                                            const std::unordered_set<layout::model::Id>& layers,
                                            layout::model::Id default_layer, std::size_t& item_count);

// The largest id in use among page and template items, templates, stories, layers and pictures (0 when
// there is none).
std::expected<layout::model::Id, LimitError> check_ids(const layout::model::Document& document);

}  // namespace doc_format
