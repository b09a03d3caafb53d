#pragma once

#include <expected>

#include "ai_bridge/tool_error.hpp"
#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "gui/task.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/ai/ai_host.hpp"

namespace quirel_app::ai {

// The window the tools work on and its editor.
struct AiWindow {
    gui::WindowId window = 0;
    gui::Entity<editor::Editor> editor;
};

// The main window and its active editor; `no_document` "The app's window is not open." otherwise.
std::expected<AiWindow, ai_bridge::ToolError> find_ai_window(gui::App& app);

// Whether the window the tools work on shows a dialog; false without one.
bool ai_window_busy(gui::App& app);

// Reads the call's arguments, checks them against the document in view and answers a read at once;
// a change is checked, described for the approval dialog and handed back to run in the editor.
shell::ai::CallOutcome dispatch_ai_tool(const shell::ai::ToolRequest& request, gui::App& app);
gui::Task<shell::ai::CallOutcome> run_ai_tool(shell::ai::ToolRequest request, gui::App& app);

// Replies larger than this (the relay's limit) are refused.
inline constexpr std::size_t most_reply_bytes = std::size_t{64} << 20;

}  // namespace quirel_app::ai
