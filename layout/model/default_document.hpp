#pragma once

#include "layout/model/document.hpp"

namespace layout::model {

// The content every new document starts from, around the given page setup: one layer, one page template and
// a page based on it, the nine standard swatches and the standard style set.
Document default_styles(Setup setup);

}  // namespace layout::model
