#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layout/model/document.hpp"

namespace pdf_engine {

// Checks the links of an exported PDF against the document: every web or mail address and every page
// a placed story's text or a shown item links to has a link annotation leading there, and no
// annotation leads where nothing of the document does. Nothing when they agree, else the sentence
// naming the first link that differs.
std::optional<std::string> check_pdf_links(const layout::model::Document& document, std::string_view pdf);

}  // namespace pdf_engine
