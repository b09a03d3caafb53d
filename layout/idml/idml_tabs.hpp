#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "layout/model/text_props.hpp"

namespace layout::idml {

// A paragraph's tab stops as the TabList of its Properties.
std::string idml_tab_list(const std::vector<layout::model::TabStop>& tabs);

// The tab stops of an element's TabList, none when it has none; an empty list clears the style's.
std::optional<std::vector<layout::model::TabStop>> read_idml_tab_list(pugi::xml_node element);

}  // namespace layout::idml
