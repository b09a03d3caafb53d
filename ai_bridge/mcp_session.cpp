#include "ai_bridge/mcp_session.hpp"

#include <fmt/format.h>

#include <array>

#include "ai_bridge/tool_catalogue.hpp"
#include "base/base64.hpp"
#include "base/json_parse.hpp"
#include "base/json_write.hpp"

namespace ai_bridge {

namespace json = base::json;

namespace {

// Newest first; a client asking for another is offered the newest.
constexpr std::array<std::string_view, 4> protocol_versions = {"2025-11-25", "2025-06-18", "2025-03-26",
                                                               "2024-11-05"};

constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;

std::string response(const json::Value& id, json::Value result) {
    json::Value message = json::Value::object();
    message.insert("jsonrpc", "2.0");
    message.insert("id", id);
    message.insert("result", std::move(result));
    return json::write_compact(message);
}

std::string error_response(const json::Value& id, int code, std::string_view text,
                           std::optional<json::Value> data = std::nullopt) {
    json::Value error = json::Value::object();
    error.insert("code", code);
    error.insert("message", text);
    if (data) error.insert("data", std::move(*data));
    json::Value message = json::Value::object();
    message.insert("jsonrpc", "2.0");
    message.insert("id", id);
    message.insert("error", std::move(error));
    return json::write_compact(message);
}

json::Value text_content(std::string_view text) {
    json::Value item = json::Value::object();
    item.insert("type", "text");
    item.insert("text", text);
    return item;
}

json::Value tool_result(json::Value content, bool is_error) {
    json::Value result = json::Value::object();
    result.insert("content", std::move(content));
    result.insert("isError", is_error);
    return result;
}

json::Value error_result(std::string_view text) {
    json::Value content = json::Value::array();
    content.push_back(text_content(text));
    return tool_result(std::move(content), true);
}

// The application's refusal: its sentence, and its code for clients that act on it.
json::Value refusal_result(const ToolError& error) {
    json::Value result = error_result(error.message);
    json::Value structured = json::Value::object();
    structured.insert("code", wire_name(error.code));
    structured.insert("message", error.message);
    result.insert("structuredContent", std::move(structured));
    return result;
}

json::Value output_result(const ToolOutput& output) {
    json::Value content = json::Value::array();
    content.push_back(text_content(output.text));
    if (output.data) content.push_back(text_content(json::write_compact(*output.data)));
    if (output.image) {
        json::Value image = json::Value::object();
        image.insert("type", "image");
        image.insert("data", base::base64::encode(output.image->bytes));
        image.insert("mimeType", output.image->mime_type);
        content.push_back(std::move(image));
    }
    return tool_result(std::move(content), false);
}

bool valid_id(const json::Value& id) {
    return id.is_string() || id.is_u64() || id.is_i64();
}

}  // namespace

std::string too_large_response(std::size_t limit) {
    json::Value data = json::Value::object();
    data.insert("code", "too_large");
    return error_response(json::Value(), invalid_request,
                          fmt::format("The message is larger than {} bytes.", limit), std::move(data));
}

json::Value mcp_tool_list() {
    json::Value tools = json::Value::array();
    for (const ToolSpec& spec : tool_catalogue()) {
        json::Value tool = json::Value::object();
        tool.insert("name", spec.name);
        tool.insert("title", spec.title);
        tool.insert("description", spec.description);
        tool.insert("inputSchema", spec.schema());
        tools.push_back(std::move(tool));
    }
    return tools;
}

json::Value McpSession::initialize(const json::Value* params) {
    std::string_view version = protocol_versions.front();
    if (params != nullptr && params->is_object()) {
        if (const json::Value* asked = params->find("protocolVersion");
            asked != nullptr && asked->is_string()) {
            for (std::string_view known : protocol_versions) {
                if (known == asked->as_string()) version = known;
            }
        }
        const json::Value* info = params->find("clientInfo");
        if (info != nullptr && info->is_object()) {
            if (const json::Value* name = info->find("name"); name != nullptr && name->is_string()) {
                client_name_ = std::string(name->as_string());
            }
        }
    }
    json::Value capabilities = json::Value::object();
    capabilities.insert("tools", json::Value::object());
    json::Value server = json::Value::object();
    server.insert("name", identity_.product_tag);
    server.insert("title", identity_.display_name);
    server.insert("version", identity_.version);
    json::Value result = json::Value::object();
    result.insert("protocolVersion", version);
    result.insert("capabilities", std::move(capabilities));
    result.insert("serverInfo", std::move(server));
    return result;
}

namespace {

std::variant<std::optional<std::string>, ToolCallRequest> answered_now(std::optional<std::string> answer) {
    return std::variant<std::optional<std::string>, ToolCallRequest>(std::in_place_index<0>,
                                                                     std::move(answer));
}

}  // namespace

std::string McpSession::answer(const ToolCallRequest& call,
                               const std::expected<ToolResult, std::string>& delivered) {
    if (!delivered) return response(call.id, error_result(delivered.error()));
    if (!*delivered) return response(call.id, refusal_result(delivered->error()));
    return response(call.id, output_result(**delivered));
}

std::optional<std::string> McpSession::handle(std::string_view line) {
    auto taken = take(line);
    if (auto* now = std::get_if<std::optional<std::string>>(&taken)) return std::move(*now);
    const auto& call = std::get<ToolCallRequest>(taken);
    if (!relay_) return answer(call, std::unexpected(std::string("The call could not be sent to the app.")));
    return answer(call, relay_(call.assistant, call.tool, call.arguments));
}

std::variant<std::optional<std::string>, ToolCallRequest> McpSession::take(std::string_view line) {
    const json::Value null_id;
    auto parsed = json::parse(line);
    if (!parsed) return answered_now(error_response(null_id, parse_error, "Parse error"));
    const json::Value& message = parsed->value;
    if (!message.is_object())
        return answered_now(error_response(null_id, invalid_request, "Invalid Request"));
    const json::Value* method = message.find("method");
    const json::Value* id = message.find("id");
    if (method == nullptr) return answered_now(std::nullopt);  // a response to something we never ask
    if (!method->is_string()) {
        return answered_now(error_response(id != nullptr && valid_id(*id) ? *id : null_id, invalid_request,
                                           "Invalid Request"));
    }
    if (id == nullptr) return answered_now(std::nullopt);  // notifications need no answer
    if (!valid_id(*id)) return answered_now(error_response(null_id, invalid_request, "Invalid Request"));

    const std::string_view name = method->as_string();
    const json::Value* params = message.find("params");
    if (name == "initialize") return answered_now(response(*id, initialize(params)));
    if (name == "ping") return answered_now(response(*id, json::Value::object()));
    if (name == "tools/list") {
        json::Value result = json::Value::object();
        result.insert("tools", mcp_tool_list());
        return answered_now(response(*id, std::move(result)));
    }
    if (name == "tools/call") {
        const json::Value* tool = params != nullptr && params->is_object() ? params->find("name") : nullptr;
        if (tool == nullptr || !tool->is_string())
            return answered_now(error_response(*id, invalid_params, "The tool name is missing."));
        if (find_tool(tool->as_string()) == nullptr) {
            return answered_now(error_response(*id, invalid_params, "There is no tool of that name."));
        }
        json::Value arguments = json::Value::object();
        if (const json::Value* given = params->find("arguments"); given != nullptr && !given->is_null()) {
            if (!given->is_object())
                return answered_now(error_response(*id, invalid_params, "The arguments are not an object."));
            arguments = *given;
        }
        return ToolCallRequest{*id, std::string(tool->as_string()), std::move(arguments), client_name_};
    }
    return answered_now(error_response(*id, method_not_found, "Method not found"));
}

}  // namespace ai_bridge
