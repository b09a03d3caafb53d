#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "layout/model/text_props.hpp"

namespace layout::idml {

// The OpenType features a range or style turns from how text is set without them: the program's switches
// for discretionary ligatures, fractions and the like, its figure style and its stylistic sets. None where it
// turns none.
std::optional<std::vector<layout::model::Feature>> read_idml_features(pugi::xml_node element);

// The attributes that set those switches, the figure style and the stylistic sets as `features` has them,
// each of them, as the list replaces every feature of the style under it. A feature the file has no
// switch for, or one of a figure style's two features alone, is not written.
std::string idml_feature_attributes(const std::vector<layout::model::Feature>& features);

}  // namespace layout::idml
