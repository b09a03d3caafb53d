#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cow.hpp"
#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"

namespace layout::compose {

// Markers of the plain-text story editor for what one line of plain text cannot show.
inline constexpr std::string_view kLineBreakMarker = "\xE2\x9F\xA6\xE2\x86\xB5\xE2\x9F\xA7";  // ⟦↵⟧
inline constexpr std::string_view kObjectMarker = "\xE2\x9F\xA6\xE2\x97\x87\xE2\x9F\xA7";     // ⟦◇⟧
inline constexpr std::string_view kTableMarker = "\xE2\x9F\xA6\xE2\x96\xA6\xE2\x9F\xA7";      // ⟦▦⟧

// One editable line per block.
std::vector<std::string> story_blocks_text(const model::BlockList& blocks);

// An edited line back to paragraph text: line-break markers become U+2028, the other markers and control
// characters but TAB go.
std::string unmark_story_text(std::string_view text);

struct WordCharCount {
    std::size_t words = 0;
    std::size_t characters = 0;
    friend bool operator==(const WordCharCount&, const WordCharCount&) = default;
};

// Words are white-space separated pieces with a letter or digit; characters are all but white space and
// U+FFFC.
WordCharCount count_words_chars(std::string_view text);

// The story's text lines with white space runs made single spaces.
std::string join_story_text(const model::Story& story);

// Every story's joined text, sorted, so that documents with the same words compare equal.
std::vector<std::string> story_texts_normalized(const std::vector<base::Cow<model::Story>>& stories);

// Appends the data-merge field names in «…», then in <<…>>, each once.
void merge_field_names(std::string_view text, std::vector<std::string>& names);

// The first story with frames made only of table-of-contents paragraphs.
std::optional<model::Id> find_toc_story(const std::vector<base::Cow<model::Story>>& stories);

struct TableCellFormat {
    std::optional<std::uint64_t> header_fill_swatch;
    std::optional<std::uint64_t> alternate_fill_swatch;
    std::optional<std::uint64_t> body_stroke_swatch;
    std::string style_id;
    std::string style_name;
    std::uint64_t header_rows = 0;
    std::uint64_t footer_rows = 0;
    double column_width = 0.0;
    double row_height = 0.0;
    double inset = 0.0;
    double stroke_weight = 0.0;
    double border = 0.0;
    friend bool operator==(const TableCellFormat&, const TableCellFormat&) = default;
};

TableCellFormat table_cell_format(const model::StyleList<model::TableStyle>& styles,
                                  const model::Table& table, const std::string& style_id, std::size_t row,
                                  std::size_t column);

}  // namespace layout::compose
