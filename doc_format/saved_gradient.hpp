#pragma once

#include <string>

#include "layout/model/color.hpp"

namespace doc_format {

// One saved gradient of the document: the list lives under "gradientSwatches" in the document's
// extra members.
struct Saved {
    std::string name;
    layout::model::Paint paint;
    friend bool operator==(const Saved&, const Saved&) = default;
};

}  // namespace doc_format
