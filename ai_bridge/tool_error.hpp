#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ai_bridge {

// In the order the codes are listed everywhere the wire words appear.
enum class ToolErrorCode : std::uint8_t {
    denied,
    expired,
    busy,
    off,
    no_document,
    restricted,
    invalid_arguments,
    unknown_tool,
    not_found,
    rate_limited,
    too_large,
    cancelled,
    failed,
};

// "no_document": the word sent to assistants.
std::string_view wire_name(ToolErrorCode code);
// "NoDocument": the form log lines print.
std::string_view log_name(ToolErrorCode code);
std::optional<ToolErrorCode> parse_wire_name(std::string_view word);

// The failed reply of a tool; the message is one English sentence for the assistant.
struct ToolError {
    ToolErrorCode code;
    std::string message;

    friend bool operator==(const ToolError&, const ToolError&) = default;
};

}  // namespace ai_bridge
