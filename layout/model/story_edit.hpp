#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cow.hpp"
#include "layout/model/document.hpp"
#include "layout/model/placement_target.hpp"

namespace layout::model {

// Tables of contents take at most this many levels.
inline constexpr std::uint8_t kMaxTocLevel = 3;

// A new item of the given kind at the top of the target; its id is taken even when there is no such target.
// Returns whether it was added, and the id.
std::pair<bool, Id> new_text_frame(Document& document, const PlacementTarget& target, ItemKind kind,
                                   Rect bounds, Id layer);

// A new story of the blocks (one empty "body" paragraph when there are none) in a new text frame of one
// column; the story takes its id before the frame. None when there is no such target.
std::optional<Id> new_story_frame(Document& document, const PlacementTarget& target, Rect bounds,
                                  BlockList blocks, Id layer);

// Inserts a table before the paragraph (offset 0) or after it, splitting the paragraph when the offset lies
// inside its text. A story never ends in a table: an empty "body" paragraph follows a table put last.
void insert_table_block(Document& document, Id story, std::size_t paragraph, std::size_t offset, Table table);

// Gives the paragraphs of blocks [first, end) the style; `clear` also drops their own paragraph and character
// settings and their list setting.
void apply_style_range(StoryList& stories, Id story, std::size_t first, std::size_t end,
                       const std::string& style, bool clear);
// The same over blocks of a story or a cell.
void apply_style_to_blocks(BlockList& blocks, std::size_t first, std::size_t end, const std::string& style,
                           bool clear);

// Deletes a paragraph style ("basic" never), handing its paragraphs (in table cells too) and the styles based
// on it to its parent.
void delete_paragraph_style(Document& document, const std::string& style);

// Sets the table-of-contents level of a paragraph style, at most kMaxTocLevel.
void mark_named_entry(Document& document, const std::string& style, std::uint8_t level);

// One paragraph per "\n"-separated line, empty lines included: styled `style`, "body", or the optional style.
std::vector<Para> paras_from_lines_a(std::string_view text, const std::string& style);
std::vector<Para> paras_from_lines_b(std::string_view text);
std::vector<Para> paras_from_lines_c(std::string_view text, const std::optional<std::string>& style);

// A paragraph offered to the table of contents.
struct TocSource {
    std::string style;
    std::string text;
    friend bool operator==(const TocSource&, const TocSource&) = default;
};

struct TocEntry {
    std::string style;
    std::string text;
    std::uint8_t level = 0;  // 0 when the style has no contents level
    friend bool operator==(const TocEntry&, const TocEntry&) = default;
};

// Walks TOC sources lazily: each call gives the next entry, skipping the styles of a table of contents
// itself.
class TocSources {
  public:
    TocSources(const std::vector<TocSource>& sources, const Styles& styles)
        : sources_(sources), styles_(styles) {}
    std::optional<TocEntry> next();

  private:
    const std::vector<TocSource>& sources_;
    const Styles& styles_;
    std::size_t position_ = 0;
};

inline std::optional<TocEntry> next_toc_source(TocSources& sources) {
    return sources.next();
}

}  // namespace layout::model
