#pragma once

#include "base/json_value.hpp"

// The JSON Schemas of the tools' argument records, all in tool_schemas.cpp.
namespace ai_bridge::schemas {

base::json::Value no_args();
base::json::Value page_args();
base::json::Value story_args();
base::json::Value place_text_args();
base::json::Value style_args();
base::json::Value insert_pages_args();
base::json::Value pages_args();
base::json::Value template_args();
base::json::Value replace_args();
base::json::Value export_args();

}  // namespace ai_bridge::schemas
