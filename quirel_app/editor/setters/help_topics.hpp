#pragma once

#include "quirel_app/editor/editor_fwd.hpp"

// What a help topic prepares in the editor before it is read; each ends with a redraw.
namespace quirel_app::editor::setters {

void help_text_tool(Editor& editor, EditorContext& cx);
void help_selection_tool(Editor& editor, EditorContext& cx);
// Shows text threads when they are hidden, then chooses the selection tool.
void help_threads(Editor& editor, EditorContext& cx);
void help_styles_tab(Editor& editor, EditorContext& cx);
void help_pages_tab(Editor& editor, EditorContext& cx);
// Leaves the text first: no marked text, no caret.
void help_frame_tool(Editor& editor, EditorContext& cx);

}  // namespace quirel_app::editor::setters
