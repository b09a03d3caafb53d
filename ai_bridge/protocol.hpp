#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "ai_bridge/tool_error.hpp"
#include "ai_bridge/tool_output.hpp"
#include "base/json_value.hpp"

// The messages of the socket protocol; PROTOCOL.md describes them.
namespace ai_bridge::protocol {

// Client to application.
struct Hello {
    std::string name;  // the assistant's own name, may be empty
    std::string secret;
};
struct Call {
    std::uint64_t id;
    std::string tool;
    base::json::Value arguments;  // always an object
};
// The client gave up waiting for call `id`: a change still waiting for the user's approval is
// declined. The call is answered all the same.
struct Cancel {
    std::uint64_t id;
};
using ClientMessage = std::variant<Hello, Call, Cancel>;

// Application to client.
struct Welcome {
    std::string product;
    std::string version;
};
struct Reply {
    std::uint64_t id;
    ToolResult result;
};
// Sent just before the application closes the connection.
struct Refusal {
    ToolError error;
};
using ServerMessage = std::variant<Welcome, Reply, Refusal>;

class MessageError {
  public:
    enum class Kind { invalid_json, not_an_object, unknown_type, bad_field };

    static MessageError invalid_json(std::string detail) { return {Kind::invalid_json, std::move(detail)}; }
    static MessageError not_an_object() { return {Kind::not_an_object, {}}; }
    static MessageError unknown_type(std::string type) { return {Kind::unknown_type, std::move(type)}; }
    static MessageError bad_field(std::string field) { return {Kind::bad_field, std::move(field)}; }

    Kind kind() const { return kind_; }
    // "the message is not valid JSON (…)", "the message has no valid \"id\"", …
    std::string to_string() const;

  private:
    MessageError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind_;
    std::string detail_;
};

std::expected<ClientMessage, MessageError> parse_client_message(std::string_view text);
std::expected<ServerMessage, MessageError> parse_server_message(std::string_view text);

std::string write_hello(const Hello& hello);
std::string write_call(const Call& call);
std::string write_cancel(const Cancel& cancel);
std::string write_welcome(const Welcome& welcome);
std::string write_reply(const Reply& reply);
std::string write_refusal(const Refusal& refusal);

}  // namespace ai_bridge::protocol
