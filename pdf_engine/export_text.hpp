#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"

namespace pdf_engine {

// Checks that the text of an exported PDF, read through its fonts' ToUnicode maps, holds every character
// the composition placed on the pages, as often as it placed it; white space and characters that draw
// nothing are not counted, nor the stories of templates. Nothing when it does, else the sentence naming
// the first character short and the first line that holds it.
std::optional<std::string> check_pdf_text(const std::vector<layout::compose::ComposedStory>& composition,
                                          std::string_view pdf);

}  // namespace pdf_engine
