#pragma once

#include <expected>
#include <vector>

#include "base/json_value.hpp"
#include "doc_format/saved_gradient.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/color.hpp"

namespace doc_format {

// A process colour, "model" first. Components that are not finite are written as 0.
base::json::Value process_to_json(const layout::model::Process& colour);
// A process or spot colour, without a key naming which.
std::expected<base::json::Value, WriteError> color_to_json(const layout::model::Color& colour);
// {"Swatch":id} or {"Color":colour}.
std::expected<base::json::Value, WriteError> color_ref_to_json(const layout::model::ColorRef& reference);
// "None", {"Solid":{...}} or {"Gradient":{...}}.
std::expected<base::json::Value, WriteError> paint_to_json(const layout::model::Paint& paint);
// The value stored under "gradientSwatches": {"name","paint"} per entry, in list order.
std::expected<base::json::Value, WriteError> gradients_to_json(const std::vector<Saved>& list);

}  // namespace doc_format
