#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_links.hpp"
#include "layout/idml/idml_shown_words.hpp"
#include "layout/model/document.hpp"

namespace layout::idml {

inline constexpr std::size_t kMaxWrittenStyles = 5000;

// (attributes, each with a leading blank; child elements for a Properties element)
using IdmlAttributes = std::pair<std::string, std::string>;

IdmlAttributes idml_paragraph_attributes(const layout::model::ParaProps& props);
IdmlAttributes idml_character_attributes(const layout::model::Document& document,
                                         const layout::model::CharProps& props);

void write_idml_paragraphs(IdmlColorTable& table, IdmlHyperlinks& links, const ShownWords& shown,
                           std::string& out, const std::vector<const layout::model::Para*>& paragraphs,
                           bool more_follows);

// Runs the file has no mark for are written as the words `shown` holds for them.
std::string idml_story_body(IdmlColorTable& table, IdmlHyperlinks& links, const ShownWords& shown,
                            const layout::model::Story& story);
// The styles part's body; colours the styles name beyond the swatches join the table.
std::string idml_styles_body(IdmlColorTable& table);
std::string idml_styles_body(const layout::model::Document& document);

}  // namespace layout::idml
