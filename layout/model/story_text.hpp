#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"

namespace layout::model {

// The plain text of blocks: paragraphs one a line, a table one line per row with its cells joined by tabs
// (the paragraphs of a cell by spaces), an inline object as U+FFFC.
std::string story_text_lines(const BlockList& blocks);

// Walks paragraph styles lazily, yielding those that no paragraph uses, that are not part of the default
// style set and that no style of the document is based on. The walk keeps its own copy of what it needs, so
// the caller may remove the yielded styles from the document as it goes.
class UnusedParagraphStyles {
  public:
    UnusedParagraphStyles(const StyleList<ParagraphStyle>& walk, std::unordered_set<std::string> used,
                          const Styles& styles);
    std::optional<std::string> next();

  private:
    std::vector<std::string> walk_;
    std::unordered_set<std::string> used_;
    std::unordered_set<std::string> parents_;
    std::size_t position_ = 0;
};

inline std::optional<std::string> next_unused_paragraph_style(UnusedParagraphStyles& state) {
    return state.next();
}

}  // namespace layout::model
