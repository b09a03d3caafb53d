#pragma once

#include <string_view>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::story_editor {

// Changes the blocks so that their story editor text becomes `text`, keeping the runs, objects and
// tables of what did not change. False when the text is the story's own.
bool apply_story_text(layout::model::BlockList& blocks, std::string_view text);

// The story editor's Apply: one "Story editor" step; a caret in the story is removed in every case.
void apply_story_editor_text(Editor& editor, layout::model::Id story, std::string_view text,
                             gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::story_editor
