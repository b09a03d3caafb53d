#pragma once

#include "layout/model/page_geometry.hpp"

namespace layout::compose {

// Page labels are the model's: composition, the table of contents and the views share one rule.
using model::numbering_section;
using model::page_label;

}  // namespace layout::compose
