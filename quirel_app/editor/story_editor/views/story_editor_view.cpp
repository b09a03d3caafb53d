#include "quirel_app/editor/story_editor/views/story_editor_view.hpp"

#include <string>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/story_editor/story_editor_edit.hpp"
#include "texts/areas/object_commands.hpp"
#include "texts/areas/text_caret.hpp"
#include "texts/areas/undo.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement story_editor_render(story_editor::StoryEditor& sheet, gui::Window&,
                                    gui::Context<story_editor::StoryEditor>& cx) {
    gui::App& app = cx.app();
    const auto& object_commands_texts = texts::current_texts<texts::ObjectCommandsTexts>();
    const auto& text_caret_texts = texts::current_texts<texts::TextCaretTexts>();
    // The whole text goes over untrimmed: a trailing line feed is an empty paragraph.
    SheetClick apply = confirm_sheet(cx.weak_entity(), [](const story_editor::StoryEditor& s, gui::App& a) {
        return SheetStep(
            [story = s.story, text = s.input.read(a).text()](Editor& e, gui::Window& w, EditorContext& ecx) {
                story_editor::apply_story_editor_text(e, story, text, w, ecx);
            });
    });
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(text_caret_texts.story_editor_explanation), app).into_element());
    rows.push_back(sheet.text_field().into_element());
    return sheet_frame(
        std::string(texts::current_texts<texts::UndoTexts>().undo_story_editor), std::move(rows),
        sheet_buttons(std::string(object_commands_texts.objcmd_apply), std::move(apply), app), app);
}

}  // namespace quirel_app::editor::sheets
