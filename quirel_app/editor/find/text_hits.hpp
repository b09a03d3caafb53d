#pragma once

#include "layout/model/ids.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::find {

// Selects anchor to head in the story (without a frame), shows the page the head is drawn on (the
// story's first frame's while it is not composed) and makes the selection tool current. Without a current tab only the tool changes.
void show_story_range(Editor& editor, layout::model::Id story, layout::model::TextPos anchor,
                      layout::model::TextPos head, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::find
