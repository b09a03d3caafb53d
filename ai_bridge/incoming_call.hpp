#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "ai_bridge/tool_output.hpp"
#include "base/channel.hpp"
#include "base/json_value.hpp"

namespace ai_bridge {

// A tool call from an admitted assistant. Dropping it without a reply makes its connection answer
// `cancelled`.
struct IncomingCall {
    std::string assistant;  // as given in the hello, at most 64 characters; "AI" when none
    std::string tool;
    base::json::Value arguments;
    std::uint64_t id;
    std::uint64_t connection;
    base::oneshot::Sender<ToolResult> reply;
};

// Sends the result and releases the call; a connection that is gone loses it without error.
void reply_to_call(IncomingCall call, ToolResult result);

struct BridgeEvent {
    struct Connected {
        std::uint64_t connection;
        std::string assistant;
    };
    struct Disconnected {
        std::uint64_t connection;
    };
    struct Refused {
        std::string reason;
    };
    struct Call {
        IncomingCall call;
    };

    std::variant<Connected, Disconnected, Refused, Call> value;
};

}  // namespace ai_bridge
