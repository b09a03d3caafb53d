#pragma once

#include <cstdint>
#include <string_view>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheets/style_edits.hpp"

namespace quirel_app::editor::sheets {

// One paragraph style being changed, its values resolved along its base; the offered styles are read
// afresh at every render.
struct StyleSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;
    sheet_controls::StyleSheetFields fields;
    std::uint8_t opening_toc_level = 0;

    gui::AnyElement render(gui::Window& window, gui::Context<StyleSheet>& cx);
};

// The sheet's values for a seed, without its editor and name input.
StyleSheet para_style_sheet(const SaveParaStyle& seed);
// What "Apply" saves for the typed name: every shown value, and the contents level only when changed.
SaveParaStyle para_style_request(const StyleSheet& sheet, std::string_view typed_name);

// Shows the sheet, 520 wide.
void open_para_style_window(Editor& editor, SaveParaStyle seed, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
