#pragma once

#include <string_view>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/lists/template_list.hpp"
#include "quirel_app/editor/sheet_controls/template_controls.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"

namespace quirel_app::editor::sheets {

// A page template's name, letter and base; the base menu offers every other template.
struct TemplateSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;
    gui::Entity<gui_kit::InputState> letter_input;
    sheet_controls::TemplateSheetFields fields;
    layout::model::Id template_id = 0;

    gui::AnyElement render(gui::Window& window, gui::Context<TemplateSheet>& cx);
};

// What "Apply" hands over for the typed name and letter.
TemplateSettings template_sheet_request(const TemplateSheet& sheet, std::string_view name,
                                        std::string_view letter);

// Shows the sheet, 420 wide.
void open_template_window(Editor& editor, lists::TemplateSheetSeed seed, gui::Window& window,
                          EditorContext& cx);

}  // namespace quirel_app::editor::sheets
