#pragma once

#include <expected>
#include <string>
#include <vector>

#include "layout/idml/idml_shown_words.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

// The kinds of items in drawing order, groups with their members: "text image line group(shape)".
std::string item_kinds(const std::vector<layout::model::Item>& items);

// Every table of the stories with its rows and columns and its header and footer rows ("table 3x2",
// "table 4x2, 1 header rows"), the list sorted.
std::vector<std::string> story_tables(const layout::model::Document& document);

// Writes the document as IDML in memory and reads it back: the same page count; the same stories with
// every character, paragraph and character format, list and link of each paragraph, cells' paragraphs
// included; the same item kinds and item links of pages and templates, and tables with their header and
// footer rows; or the sentence saying what differs.
// A page number, variable or cross-reference written as its words must come back as those words, and is
// then named as having come back as text.
std::expected<void, std::string> check_idml_round_trip(const layout::model::Document& document);

// The comparison of that check, of a document and what came back of it, with the words written for the
// runs in `shown`.
std::expected<void, std::string> compare_idml_round_trip(const layout::model::Document& document,
                                                         const layout::model::Document& back,
                                                         const ShownWords& shown = {});

}  // namespace layout::idml
