#pragma once

#include <string>
#include <vector>

#include "layout/idml/idml_shown_words.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// A stretch of a paragraph's characters of one character format and one link.
struct SpanContent {
    std::string format;
    std::string link;  // empty when the characters lead nowhere
    std::string text;
    friend bool operator==(const SpanContent&, const SpanContent&) = default;
};

// What the user made of one paragraph, in the terms an IDML file carries: its characters (a line break
// of any kind as U+2028, an inline object such as a page number, footnote or text variable by a mark of
// its own), its resolved paragraph format and list, and its spans.
struct ParagraphContent {
    std::string where;  // "paragraph 3", or "paragraph 1 of cell 2:0 of table 1"
    std::string text;
    std::string format;
    std::string list;
    std::vector<SpanContent> spans;
    // The first inline object written as the words it shows ("cross-reference"), and those words.
    std::string shown_mark;
    std::string shown_words;
    friend bool operator==(const ParagraphContent&, const ParagraphContent&) = default;
};

// A paint as the comparisons name it: by its swatch or values and tint, a gradient by its kind; nothing
// for no paint.
std::string paint_words(const layout::model::Document& document, const layout::model::Paint& paint);

// A cell's look as the comparisons name it: its fill, its stroke, inset and vertical alignment where they
// are not what a table shows when nothing sets them (from the top); empty for none of them.
std::string cell_look_words(const layout::model::Document& document, const layout::model::CellProps& look);

// Where a link leads, as the comparisons name it: its address, or "page 2".
std::string link_name(const layout::model::Link& link);

// Every paragraph of the story, those of table cells after their table's place; a run `shown` holds
// words for counts as those words.
std::vector<ParagraphContent> story_contents(const layout::model::Document& document,
                                             const layout::model::Story& story, const ShownWords& shown = {});

}  // namespace layout::idml
