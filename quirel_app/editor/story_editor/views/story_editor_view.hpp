#pragma once

#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/story_editor/story_editor_sheet.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement story_editor_render(story_editor::StoryEditor& sheet, gui::Window& window,
                                    gui::Context<story_editor::StoryEditor>& cx);

}  // namespace quirel_app::editor::sheets
