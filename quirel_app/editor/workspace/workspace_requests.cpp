#include "quirel_app/editor/workspace/workspace_requests.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::workspace {

namespace {

struct RailButton {
    std::string_view name;
    RailTool choice;
};

constexpr RailButton kRailButtons[] = {
    {"select", {Tool{ToolKind::Selection}}},
    {"direct", {Tool{ToolKind::DirectSelection}}},
    {"transform", {transform_tool(TransformMode::Turn)}},
    {"text", {Tool{ToolKind::Text}}},
    {"frame", {Tool{ToolKind::Frame}}},
    {"ellipse-frame", {Tool{ToolKind::Frame}, true}},
    {"rect", {shape_tool(ShapeTool::Rectangle)}},
    {"ellipse", {shape_tool(ShapeTool::Ellipse)}},
    {"polygon", {shape_tool(ShapeTool::Polygon)}},
    {"line", {shape_tool(ShapeTool::Line)}},
    {"table", {Tool{ToolKind::Table}}},
    {"picker", {Tool{ToolKind::Eyedropper}}},
    {"pen", {Tool{ToolKind::Pen}}},
    {"gradient", {Tool{ToolKind::Gradient}}},
    {"hand", {Tool{ToolKind::Hand}}},
    {"zoom", {Tool{ToolKind::Zoom}}},
};

// The effects of choosing a tool other than the selection, text and frame tools.
void leave_for(Editor& editor, Tool tool, EditorContext& cx) {
    editor.marked_range.reset();
    canvas_edit::end_text_editing(editor, cx);
    if (tool.kind != ToolKind::Pen) editor.pen_path.reset();
    if (tool.kind == ToolKind::Shape) editor.last_shape = shape_of(tool);
}

void make_current(Editor& editor, Tool tool, EditorContext& cx) {
    editor.tool = tool;
    editor.tool_chosen = true;
    cx.notify();
}

void change_preferences(EditorContext& cx, const std::function<void(shell::Preferences&)>& change) {
    shell::change_preference(cx.app(), change);
    cx.notify();
}

}  // namespace

std::optional<RailTool> rail_tool(std::string_view name) {
    const auto found = std::ranges::find(kRailButtons, name, &RailButton::name);
    if (found == std::end(kRailButtons)) return std::nullopt;
    return found->choice;
}

void choose_tool(Editor& editor, std::string_view name, EditorContext& cx) {
    const std::optional<RailTool> choice = rail_tool(name);
    if (!choice) return;
    const Tool tool = choice->tool;
    if (tool.kind == ToolKind::Selection || tool.kind == ToolKind::Text) {
        editor.pen_path.reset();
    } else if (tool.kind == ToolKind::Frame) {
        editor.ellipse_frame = choice->ellipse_frame;
        editor.marked_range.reset();
        canvas_edit::end_text_editing(editor, cx);
        editor.pen_path.reset();
    } else {
        leave_for(editor, tool, cx);
    }
    make_current(editor, tool, cx);
}

void choose_transform_mode(Editor& editor, std::uint8_t mode, EditorContext& cx) {
    const Tool tool{ToolKind::Transform, mode};
    leave_for(editor, tool, cx);
    make_current(editor, tool, cx);
}

void choose_shape_kind(Editor& editor, std::uint8_t shape, EditorContext& cx) {
    const Tool tool{ToolKind::Shape, shape};
    leave_for(editor, tool, cx);
    make_current(editor, tool, cx);
}

std::uint16_t polygon_sides_of(double value) {
    if (std::isnan(value)) return 3;
    return static_cast<std::uint16_t>(std::clamp(std::round(value), 3.0, 100.0));
}

void set_polygon_sides(Editor& editor, double value, EditorContext& cx) {
    const std::uint16_t sides = polygon_sides_of(value);
    editor.polygon_sides = sides;
    change_preferences(cx, [sides](shell::Preferences& p) { p.polygon_sides = sides; });
}

void set_star_shape(Editor& editor, bool star, EditorContext& cx) {
    editor.polygon_star = star;
    change_preferences(cx, [star](shell::Preferences& p) { p.star = star; });
}

void choose_panel_tab(Editor& editor, std::size_t tab, EditorContext& cx) {
    const auto shown = static_cast<std::uint8_t>(std::min<std::size_t>(tab, 3));
    editor.inspector_tab = shown;
    change_preferences(cx, [shown](shell::Preferences& p) { p.panel_tab = shown; });
}

void toggle_help_menu(Editor& editor, EditorContext& cx) {
    editor.help_shown = !editor.help_shown;
    cx.notify();
}

}  // namespace quirel_app::editor::workspace
