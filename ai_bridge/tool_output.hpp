#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "ai_bridge/tool_error.hpp"
#include "base/json_value.hpp"

namespace ai_bridge {

struct Image {
    std::string mime_type;  // "image/png"
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const Image&, const Image&) = default;
};

// The successful reply of a tool.
struct ToolOutput {
    std::string text;
    std::optional<base::json::Value> data;
    std::optional<Image> image;

    friend bool operator==(const ToolOutput&, const ToolOutput&) = default;
};

using ToolResult = std::expected<ToolOutput, ToolError>;

}  // namespace ai_bridge
