#pragma once

#include <cstdint>
#include <utility>

#include "canvas/handle_drag.hpp"

namespace quirel_app::editor {

// The tool's kind byte.
enum class ToolKind : std::uint8_t {
    Selection = 0,
    DirectSelection = 1,
    Transform = 2,
    Text = 3,
    Frame = 4,
    Shape = 5,
    Table = 6,
    Eyedropper = 7,
    Pen = 8,
    Gradient = 9,
    Hand = 10,
    Zoom = 11,
};

// The shape tool's sub byte.
enum class ShapeTool : std::uint8_t { Rectangle = 0, Ellipse = 1, Polygon = 2, Line = 3 };

// The transform tool's sub byte.
using TransformMode = ::canvas::TransformMode;

// The current tool: a kind byte and a sub byte, which only the transform and shape tools read.
struct Tool {
    ToolKind kind = ToolKind::Selection;
    std::uint8_t sub = 0;
    friend bool operator==(const Tool&, const Tool&) = default;
};

constexpr Tool shape_tool(ShapeTool shape) {
    return Tool{ToolKind::Shape, std::to_underlying(shape)};
}
constexpr Tool transform_tool(TransformMode mode) {
    return Tool{ToolKind::Transform, std::to_underlying(mode)};
}

// The sub byte read as the shape tool's or the transform tool's.
constexpr ShapeTool shape_of(Tool tool) {
    return static_cast<ShapeTool>(tool.sub);
}
constexpr TransformMode transform_of(Tool tool) {
    return static_cast<TransformMode>(tool.sub);
}

// Whether the tool is the shape tool drawing `shape`.
constexpr bool is_shape(Tool tool, ShapeTool shape) {
    return tool.kind == ToolKind::Shape && shape_of(tool) == shape;
}

}  // namespace quirel_app::editor
