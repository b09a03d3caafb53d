#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ai_bridge/app_identity.hpp"
#include "ai_bridge/tool_output.hpp"
#include "base/json_value.hpp"

namespace ai_bridge {

// Carries one tool call to the application; the error is a sentence for the assistant, for
// when the call could not be delivered at all.
using RelayCall = std::function<std::expected<ToolResult, std::string>(
    std::string_view assistant, std::string_view tool, const base::json::Value& arguments)>;

// A checked "tools/call" request, still to be made to the application.
struct ToolCallRequest {
    base::json::Value id;
    std::string tool;
    base::json::Value arguments;
    std::string assistant;
};

// The Model Context Protocol side of the "--mcp" mode: one JSON-RPC message in, at most one out.
class McpSession {
  public:
    McpSession(AppIdentity identity, RelayCall relay)
        : identity_(std::move(identity)), relay_(std::move(relay)) {}
    // For `take` alone: the tool calls are made by the caller.
    explicit McpSession(AppIdentity identity) : identity_(std::move(identity)) {}

    // The answer to one line of input; nothing for notifications and responses.
    std::optional<std::string> handle(std::string_view line);

    // As `handle`, but a tool call is given back to be made elsewhere, so that it need not hold up
    // the lines after it.
    std::variant<std::optional<std::string>, ToolCallRequest> take(std::string_view line);
    // The answer to a tool call once it has been made; safe from any thread.
    static std::string answer(const ToolCallRequest& call,
                              const std::expected<ToolResult, std::string>& delivered);

  private:
    base::json::Value initialize(const base::json::Value* params);

    AppIdentity identity_;
    RelayCall relay_;
    std::string client_name_;
};

// The JSON-RPC error for a message longer than `limit` bytes, which was not read: its id is unknown.
std::string too_large_response(std::size_t limit);

// The MCP tools list of the catalogue: name, title, description and input schema of each tool.
base::json::Value mcp_tool_list();

}  // namespace ai_bridge
