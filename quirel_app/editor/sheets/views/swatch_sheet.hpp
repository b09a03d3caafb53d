#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/color.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/link_swatch_edits.hpp"

namespace quirel_app::editor::sheets {

inline constexpr float swatch_sheet_width = sheet_widths::swatch;

// A new colour (mode 0) or the swatch `swatch_id` being changed (mode 1), as four CMYK percentages.
struct SwatchSheet {
    std::uint8_t mode = 0;
    std::uint64_t swatch_id = 0;
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;
    sheet_controls::SwatchSheetFields channels;
    // The swatch's own colour when the four channels cannot hold it (RGB, Lab, grey, or a spot over
    // one of them): shown and kept until a channel or the spot box changes.
    std::optional<layout::model::Color> kept;

    gui::AnyElement render(gui::Window& window, gui::Context<SwatchSheet>& cx);
};

// What the sheet opens with: the swatch's name and percentages, or those of a new colour.
struct SwatchSheetStart {
    std::string name;
    sheet_controls::SwatchSheetFields channels;
    std::optional<layout::model::Color> kept;
};
SwatchSheetStart swatch_sheet_start(const layout::model::SwatchBook& book, std::uint8_t mode,
                                    std::optional<std::uint64_t> swatch);

// The colour the sheet shows and stores; a spot's name is left empty for the swatch's to fill.
layout::model::Color swatch_sheet_colour(const SwatchSheet& sheet);
// What "Apply" hands to the editor for the typed name: blank becomes "New colour", a spot takes it.
SwatchRequest swatch_sheet_request(const SwatchSheet& sheet, std::string_view typed_name);

// Opens the sheet for a new colour (mode 0) or to change `swatch` (mode 1); nothing without a document.
void open_new_colour_window(Editor& editor, std::uint8_t mode, std::optional<std::uint64_t> swatch,
                            gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
