#pragma once

#include <optional>

#include "ai_bridge/tool_error.hpp"
#include "ai_bridge/tool_output.hpp"
#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "gui/task.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/ai/queued_call.hpp"
#include "shell/ai/session.hpp"

namespace shell::ai {

// Serves the front call when none runs.
void start_next_call(Session& session, gui::Context<Session>& cx);

// Serves one call, answers it, logs it and starts the next.
gui::Task<void> run_queued_call(QueuedCall call, gui::WeakEntity<Session> session, gui::App& app);

// The handling of one call, up to its result.
gui::Task<ai_bridge::ToolResult> serve_tool_call(const QueuedCall& call, gui::WeakEntity<Session> session,
                                                 gui::App& app);

// `busy` while the application window shows a dialog or the host waits for the user.
std::optional<ai_bridge::ToolError> check_ai_busy(AiHost& host, gui::App& app);

}  // namespace shell::ai
