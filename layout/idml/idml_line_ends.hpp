#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layout/model/item.hpp"

namespace layout::idml {

// The LeftLineEnd or RightLineEnd value that draws an arrowhead.
std::string_view idml_line_end(layout::model::Arrowhead arrowhead);

// The arrowhead nearest a line end value; none for the ends the model has no likeness of.
layout::model::Arrowhead read_idml_line_end(const std::optional<std::string>& value);

}  // namespace layout::idml
