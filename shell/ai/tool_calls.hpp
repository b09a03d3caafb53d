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

// A call that only reads (or names no tool, and is refused at once) runs beside the others;
// changes go through the queue, one at a time.
bool call_only_reads(const AiHost& host, std::string_view tool);

// Takes a received call: a read runs at once, a change is queued.
void take_call(Session& session, QueuedCall call, gui::Context<Session>& cx);

// Serves the front call when none runs.
void start_next_call(Session& session, gui::Context<Session>& cx);

// Serves one call, answers it and logs it; a change then starts the next.
gui::Task<void> run_queued_call(QueuedCall call, gui::WeakEntity<Session> session, gui::App& app,
                                bool change = true);

// The assistant gave up on call `id` of `connection` (or, without an id, went away): a queued
// change of it is dropped, and a dialog asking for it is declined.
void withdraw_calls(Session& session, std::uint64_t connection, std::optional<std::uint64_t> id,
                    gui::Context<Session>& cx);

// The handling of one call, up to its result.
gui::Task<ai_bridge::ToolResult> serve_tool_call(const QueuedCall& call, gui::WeakEntity<Session> session,
                                                 gui::App& app);

// `busy` while the application window shows a dialog or the host waits for the user.
std::optional<ai_bridge::ToolError> check_ai_busy(AiHost& host, gui::App& app);

}  // namespace shell::ai
