#include "shell/ai/queued_call.hpp"

namespace shell::ai {

QueuedCall queue_call(ai_bridge::IncomingCall call) {
    QueuedCall queued{call.tool, call.arguments, call.assistant, call.connection, {}, call.id};
    queued.reply = [incoming = std::move(call)](ai_bridge::ToolResult result) mutable {
        ai_bridge::reply_to_call(std::move(incoming), std::move(result));
    };
    return queued;
}

}  // namespace shell::ai
