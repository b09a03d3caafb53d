#pragma once

#include "ai_bridge/tool_error.hpp"

namespace shell::ai {

// The session's own answers to assistants: one English sentence each.
ai_bridge::ToolError turned_off();
ai_bridge::ToolError unknown_tool();
ai_bridge::ToolError app_busy();
ai_bridge::ToolError no_window_to_ask_in();
ai_bridge::ToolError not_allowed();
ai_bridge::ToolError nobody_answered();
ai_bridge::ToolError closed_unfinished();
ai_bridge::ToolError assistant_gave_up();

}  // namespace shell::ai
