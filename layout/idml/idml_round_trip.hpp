#pragma once

#include <expected>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// Every story's words joined by single blanks, the list sorted.
std::vector<std::string> normalized_story_texts(const layout::model::Document& document);

// Writes the document as IDML in memory and reads it back: the same page count and story texts, or the
// sentence saying what differs.
std::expected<void, std::string> check_idml_round_trip(const layout::model::Document& document);

}  // namespace layout::idml
