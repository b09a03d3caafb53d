#pragma once

#include <expected>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// Every story's words joined by single blanks, the list sorted.
std::vector<std::string> normalized_story_texts(const layout::model::Document& document);

// The kinds of items in drawing order, groups with their members: "text image group(shape)".
std::string item_kinds(const std::vector<layout::model::Item>& items);

// Writes the document as IDML in memory and reads it back: the same page count, story texts and item kinds,
// or the sentence saying what differs.
std::expected<void, std::string> check_idml_round_trip(const layout::model::Document& document);

}  // namespace layout::idml
