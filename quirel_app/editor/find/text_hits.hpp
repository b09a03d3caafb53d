#pragma once

#include <string_view>

#include "doc/edit_step.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::find {

// Selects anchor to head in the story (without a frame), shows the page holding the story's first frame
// and makes the selection tool current. Without a current tab only the tool changes.
void show_story_range(Editor& editor, layout::model::Id story, layout::model::TextPos anchor,
                      layout::model::TextPos head, gui::Window& window, EditorContext& cx);

// The caret's selection replaced by the text as a step of its own, never merged into typing.
bool replace_selection_as_step(Editor& editor, gui::Window& window, EditorContext& cx,
                               doc::CatalogueText label, std::string_view text);

}  // namespace quirel_app::editor::find
