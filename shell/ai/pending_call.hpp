#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ai_bridge/tool_output.hpp"
#include "base/channel.hpp"

namespace shell::ai {

// The cell through which a change answers its call, once. Single-threaded: the change and the
// session share it on the main thread.
struct PendingCallCell {
    std::optional<base::oneshot::Sender<ai_bridge::ToolResult>> sender;
    // Run after the cell's one answer went in, so the waiting call looks again.
    std::function<void()> on_answer;

    PendingCallCell(base::oneshot::Sender<ai_bridge::ToolResult> sender_, std::function<void()> on_answer_)
        : sender(std::move(sender_)), on_answer(std::move(on_answer_)) {}
    PendingCallCell(const PendingCallCell&) = delete;
    PendingCallCell& operator=(const PendingCallCell&) = delete;
    ~PendingCallCell();
};

using PendingCall = std::shared_ptr<PendingCallCell>;

PendingCall make_pending_call(base::oneshot::Sender<ai_bridge::ToolResult> sender,
                              std::function<void()> on_answer = {});

// Sends the first answer; every later one is dropped.
void answer_pending_call(const PendingCall& call, ai_bridge::ToolResult result);

// The last holder let go unanswered: answers `cancelled`.
void drop_pending_call(PendingCallCell& cell);

}  // namespace shell::ai
