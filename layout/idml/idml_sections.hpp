#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// The designmap's Section elements for the document's sections, pages named "pg{index}"; none when the
// document has no sections. Pages before the first section continue from 1, as they number without one.
std::string idml_section_elements(const layout::model::Document& document);

// The sections of the designmap, by start page: a section that continues numbering takes its first
// number from the one before it, and a first section that numbers pages as a document without
// sections does is left out.
std::vector<layout::model::Section> read_idml_sections(
    pugi::xml_node designmap_root, const std::unordered_map<std::string, std::size_t>& pages);

}  // namespace layout::idml
