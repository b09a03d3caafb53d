#include "ai_bridge/incoming_call.hpp"

namespace ai_bridge {

void reply_to_call(IncomingCall call, ToolResult result) {
    // The connection may have closed meanwhile; its reply is then simply lost.
    (void)std::move(call.reply).send(std::move(result));
}

}  // namespace ai_bridge
