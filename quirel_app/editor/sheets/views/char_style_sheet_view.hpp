#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheets/frame/colour_choices.hpp"
#include "quirel_app/editor/sheets/style_edits.hpp"

namespace quirel_app::editor::sheets {

// A new character style or one being changed; the colour is a shifted swatch key, none the paragraph's.
struct CharStyleSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;
    sheet_controls::CharStyleSheetFields fields;  // `id` is the style's
    std::vector<ColourChoice> swatch_choices;
    std::string base_family;
    bool is_new = true;

    gui::AnyElement render(gui::Window& window, gui::Context<CharStyleSheet>& cx);
};

// What the sheet opens with, without its name input: "char-N" with the smallest free N and no setting
// for a new style (`name` gets "Character style {n}"), the style's own settings otherwise.
CharStyleSheet char_style_sheet(const layout::model::Document& document, std::optional<std::string> style,
                                std::string& name);
// What "Apply" saves for the typed name.
SaveCharStyle char_style_request(const CharStyleSheet& sheet, std::string_view typed_name);

// Opens the sheet, 460 wide; nothing without a document.
void open_char_style_window(Editor& editor, std::optional<std::string> style, gui::Window& window,
                            EditorContext& cx);

}  // namespace quirel_app::editor::sheets
