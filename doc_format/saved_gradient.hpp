#pragma once

#include <optional>
#include <string>

#include "base/json_value.hpp"
#include "layout/model/color.hpp"

namespace doc_format {

// One saved gradient of the document: the list lives under "gradientSwatches" in the document's
// extra members.
struct Saved {
    std::string name;
    layout::model::Paint paint;
    friend bool operator==(const Saved&, const Saved&) = default;
};

// One element of that list: an object with a text "name" and a "paint"; none when it does not read.
std::optional<Saved> saved_gradient_from_json(const base::json::Value& value);

}  // namespace doc_format
