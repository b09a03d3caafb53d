#pragma once

#include "layout/model/document.hpp"

namespace layout::samples {

// Names the standard swatches, the first layer and the first page template in the interface language and
// gives the document that language.
void default_swatches(model::Document& document);

}  // namespace layout::samples
