#pragma once

#include <expected>

#include "base/json_value.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/story.hpp"

namespace doc_format {

std::expected<base::json::Value, WriteError> story_to_json(const layout::model::Story& story);
// A bare paragraph object, as table cells hold it; story blocks wrap it in {"Para":...}.
std::expected<base::json::Value, WriteError> para_to_json(const layout::model::Para& para);

}  // namespace doc_format
