#pragma once

#include "quirel_app/editor/editor.hpp"

// The states the help topics' demonstrations put the editor in; each ends with a redraw request.
namespace quirel_app::editor {

// The Select tool, as its action chooses it.
void help_select_tool(Editor& editor, gui::Window& window, EditorContext& cx);
// The Text tool, as its action chooses it.
void help_text_tool(Editor& editor, gui::Window& window, EditorContext& cx);
// Text editing ends, then the Picture frame tool.
void help_frame_tool(Editor& editor, gui::Window& window, EditorContext& cx);
// The panels shown at the inspector's Styles tab.
void help_styles_tab(Editor& editor, gui::Window& window, EditorContext& cx);
// The panels shown at the inspector's Pages tab.
void help_pages_tab(Editor& editor, gui::Window& window, EditorContext& cx);
// Text flow lines turned on when they are off (never off), then the Select tool.
void help_text_flow_lines(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
