#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ai_bridge/incoming_call.hpp"
#include "ai_bridge/tool_output.hpp"
#include "base/json_value.hpp"

namespace shell::ai {

// Sends the result to the assistant, once; dropped uncalled, the bridge answers `cancelled`.
using CallReply = std::move_only_function<void(ai_bridge::ToolResult)>;

// A tool call received and not yet served.
struct QueuedCall {
    std::string tool;  // as sent
    base::json::Value arguments;
    std::string assistant;
    std::uint64_t connection = 0;
    CallReply reply;
    std::uint64_t id = 0;  // the call's number on its connection
};

// Copies what serving needs; the call itself moves into the reply.
QueuedCall queue_call(ai_bridge::IncomingCall call);

}  // namespace shell::ai
