#pragma once

#include <string>

#include "layout/model/color.hpp"

namespace layout::model {

// What lists of swatches show for one: its name, or for a swatch without one (a colour another program
// applied without naming it) its values, "C=0 M=100 Y=100 K=0", so that no row of a list stands blank.
std::string swatch_label(const Swatch& swatch);

}  // namespace layout::model
