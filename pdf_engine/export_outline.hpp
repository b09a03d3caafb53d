#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace pdf_engine {

// Checks the bookmarks of a PDF exported whole against the document: each placed paragraph of a style
// with a contents level is an entry with its text, leading to its page, in the order of the document.
// Nothing when they agree, else the sentence naming the first entry that differs.
std::optional<std::string> check_pdf_outline(const std::vector<layout::compose::ComposedStory>& composition,
                                             const layout::model::Document& document, std::string_view pdf);

}  // namespace pdf_engine
