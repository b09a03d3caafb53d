#include "ai_bridge/tool_error.hpp"

#include <array>

namespace ai_bridge {

namespace {

struct CodeNames {
    std::string_view wire;
    std::string_view log;
};

constexpr std::array<CodeNames, 13> names = {{
    {"denied", "Denied"},
    {"expired", "Expired"},
    {"busy", "Busy"},
    {"off", "Off"},
    {"no_document", "NoDocument"},
    {"restricted", "Restricted"},
    {"invalid_arguments", "InvalidArguments"},
    {"unknown_tool", "UnknownTool"},
    {"not_found", "NotFound"},
    {"rate_limited", "RateLimited"},
    {"too_large", "TooLarge"},
    {"cancelled", "Cancelled"},
    {"failed", "Failed"},
}};

}  // namespace

std::string_view wire_name(ToolErrorCode code) {
    return names[static_cast<std::size_t>(code)].wire;
}

std::string_view log_name(ToolErrorCode code) {
    return names[static_cast<std::size_t>(code)].log;
}

std::optional<ToolErrorCode> parse_wire_name(std::string_view word) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].wire == word) return static_cast<ToolErrorCode>(i);
    }
    return std::nullopt;
}

}  // namespace ai_bridge
