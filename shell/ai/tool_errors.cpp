#include "shell/ai/tool_errors.hpp"

namespace shell::ai {

using ai_bridge::ToolError;
using ai_bridge::ToolErrorCode;

ToolError turned_off() {
    return {ToolErrorCode::off, "AI Connect was turned off in the app. Ask the user to turn it on again."};
}

ToolError unknown_tool() {
    return {ToolErrorCode::unknown_tool, "There is no tool of that name."};
}

ToolError app_busy() {
    return {
        ToolErrorCode::busy,
        "The app is waiting for the user in another window. Ask them to finish or close it, then try again."};
}

ToolError no_window_to_ask_in() {
    return {ToolErrorCode::busy, "The app has no window open to ask the user in."};
}

ToolError not_allowed() {
    return {ToolErrorCode::denied, "The user did not allow this."};
}

ToolError nobody_answered() {
    return {ToolErrorCode::expired, "Nobody answered in the app in time, so nothing was changed."};
}

ToolError closed_unfinished() {
    return {ToolErrorCode::cancelled, "The user closed it without finishing."};
}

ToolError assistant_gave_up() {
    return {ToolErrorCode::cancelled, "The assistant stopped waiting, so nothing was changed."};
}

}  // namespace shell::ai
