#pragma once

#include <string>
#include <vector>

#include "quirel_app/editor/editor.hpp"
#include "ui/components/tool_rail.hpp"

namespace quirel_app::editor::bars {

// The rail's entries: six tools, and in the advanced mode a separator and six more. The picture and
// shape buttons show the frame shape and the shape chosen last.
std::vector<ui::components::tool_rail::RailItem> rail_entries(const Editor& editor, bool advanced);

// The entry the current tool selects.
std::string rail_selected_id(const Tool& tool);

// A rail button or fly-out choice, through the editor's weak handle.
void choose_rail_tool(const gui::WeakEntity<Editor>& editor, const std::string& id, gui::Window& window,
                      gui::App& app);

}  // namespace quirel_app::editor::bars
