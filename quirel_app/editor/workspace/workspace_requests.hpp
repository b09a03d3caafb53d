#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/tool.hpp"

// What the tool rail, the context bar, the inspector's tab row and the help button ask of the editor:
// its state, never the document.
namespace quirel_app::editor::workspace {

// The tool a rail button's name chooses, with whether it is the elliptical frame; none for other names.
struct RailTool {
    Tool tool;
    bool ellipse_frame = false;
};
std::optional<RailTool> rail_tool(std::string_view name);

// A rail button: the tool becomes current. The selection and text tools keep the caret; every other
// tool removes it; only the pen keeps the pen path in progress.
void choose_tool(Editor& editor, std::string_view name, EditorContext& cx);

// The context bar's option rows of the transform and shape tools.
void choose_transform_mode(Editor& editor, std::uint8_t mode, EditorContext& cx);
void choose_shape_kind(Editor& editor, std::uint8_t shape, EditorContext& cx);

// The polygon's sides: rounded half away from zero and kept to 3..100.
std::uint16_t polygon_sides_of(double value);

// The shape tool's "Sides" and "Star", and the inspector tab (at most 3), also kept in the preferences.
void set_polygon_sides(Editor& editor, double value, EditorContext& cx);
void set_star_shape(Editor& editor, bool star, EditorContext& cx);
void choose_panel_tab(Editor& editor, std::size_t tab, EditorContext& cx);

void toggle_help_menu(Editor& editor, EditorContext& cx);

}  // namespace quirel_app::editor::workspace
