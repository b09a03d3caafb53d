#pragma once

#include "layout/model/document.hpp"

namespace bench {

// About 50 MB of JSON at scale 1: pages of framed shapes, pictures and text frames, and one story per
// page whose paragraphs carry plain, styled and formatted runs. Built once.
const layout::model::Document& large_document();

}  // namespace bench
