#pragma once

#include <pugixml.hpp>

#include <optional>

#include "layout/idml/idml_story_writer.hpp"
#include "layout/model/three_state.hpp"

namespace layout::idml {

// The step a list read from IDML indents by per level: the package gives its lists' indents as the
// paragraph indents, so ours keep the step of our own lists.
inline constexpr double kReadListStep = 14.0;

// The bullets and numbering attributes of a list, or of "no list" when there is none.
IdmlAttributes idml_list_attributes(const std::optional<layout::model::List>& list);

// The list an element's bullets and numbering attributes set: unset without a list type, none for
// "NoList". Without a type the level, format and start the element names still change the `inherited`
// list, when there is one.
layout::model::ThreeState<layout::model::List> read_idml_list(
    pugi::xml_node element, const std::optional<layout::model::List>& inherited);

}  // namespace layout::idml
