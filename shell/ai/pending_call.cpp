#include "shell/ai/pending_call.hpp"

#include <utility>

#include "shell/ai/tool_errors.hpp"

namespace shell::ai {

namespace {

void send(PendingCallCell& cell, ai_bridge::ToolResult result) {
    auto sender = std::exchange(cell.sender, std::nullopt);
    if (!sender) return;
    (void)std::move(*sender).send(std::move(result));
    if (cell.on_answer) cell.on_answer();
}

}  // namespace

PendingCallCell::~PendingCallCell() {
    drop_pending_call(*this);
}

PendingCall make_pending_call(base::oneshot::Sender<ai_bridge::ToolResult> sender,
                              std::function<void()> on_answer) {
    return std::make_shared<PendingCallCell>(std::move(sender), std::move(on_answer));
}

void answer_pending_call(const PendingCall& call, ai_bridge::ToolResult result) {
    if (call) send(*call, std::move(result));
}

void drop_pending_call(PendingCallCell& cell) {
    send(cell, std::unexpected(closed_unfinished()));
}

}  // namespace shell::ai
