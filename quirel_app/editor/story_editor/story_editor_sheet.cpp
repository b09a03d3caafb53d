#include "quirel_app/editor/story_editor/story_editor_sheet.hpp"

#include "gui/div.hpp"

namespace quirel_app::editor::story_editor {

gui::AnyElement StoryEditor::render(gui::Window& window, gui::Context<StoryEditor>& cx) {
    return draw ? draw(*this, window, cx) : gui::div().into_element();
}

gui_kit::TextInput StoryEditor::text_field() const {
    return gui_kit::TextInput("story-editor-text", input).growing(8, 24);
}

}  // namespace quirel_app::editor::story_editor
