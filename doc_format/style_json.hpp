#pragma once

#include <expected>

#include "base/json_value.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/styles.hpp"

namespace doc_format {

std::expected<base::json::Value, WriteError> styles_to_json(const layout::model::Styles& styles);
base::json::Value para_props_to_json(const layout::model::ParaProps& props);
std::expected<base::json::Value, WriteError> char_props_to_json(const layout::model::CharProps& props);
std::expected<base::json::Value, WriteError> cell_props_to_json(const layout::model::CellProps& props);

}  // namespace doc_format
