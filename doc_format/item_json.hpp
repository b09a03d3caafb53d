#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "base/json_value.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/item.hpp"

namespace doc_format {

std::expected<base::json::Value, WriteError> item_to_json(const layout::model::Item& item);
// One object per item in list order; fails with the first item that cannot be written.
std::expected<base::json::Value, WriteError> items_to_json(const std::vector<layout::model::Item>& items);
// A shape item's geometry or an item's frame shape.
base::json::Value shape_to_json(const layout::model::Shape& shape);
std::expected<base::json::Value, WriteError> appearance_to_json(const layout::model::Appearance& appearance);
// Adds "overrides" to an item object being built: the template item's id, or null.
void item_overrides_to_json(base::json::Value& object, std::optional<layout::model::Id> overrides);

}  // namespace doc_format
