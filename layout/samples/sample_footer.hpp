#pragma once

#include "layout/model/document.hpp"

namespace layout::samples {

// Puts a page-number frame below the text area in the outside corner of each side of the page template,
// left side first. The template must exist.
void add_sample_footer(model::Document& document, model::Id template_id, model::Id layer);

}  // namespace layout::samples
