#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"

namespace ai_bridge {

// Bits of ToolSpec::flags.
inline constexpr std::uint8_t tool_changes_document = 1;
inline constexpr std::uint8_t tool_writes_file = 2;

// One entry of the fixed list of tools that assistants can call.
struct ToolSpec {
    std::string_view name;  // wire name, compared byte for byte
    std::string_view title;
    std::string_view description;
    base::json::Value (*schema)();  // JSON Schema of the tool's arguments
    std::uint8_t flags;
};

// The fourteen tools, in the order every list made from them keeps.
std::span<const ToolSpec> tool_catalogue();
const ToolSpec* find_tool(std::string_view name);
std::vector<std::string> tool_names();

}  // namespace ai_bridge
