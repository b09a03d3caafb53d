#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/table_controls.hpp"
#include "quirel_app/editor/widgets/option_list.hpp"

namespace quirel_app::editor::extras {

// The table options sheet: the caret's table with its style's look, edited on a copy until Apply. Its
// five colour slots, in order: heading row fill, every second row, line colour, text colour, heading text
// colour.
struct TableOptionsSheet final : widgets::SwatchSlots {
    sheet_controls::TableOptionsSheetFields fields;
    std::vector<widgets::SwatchEntry> swatches;
    gui::WeakEntity<Editor> editor;

    std::optional<std::uint64_t> swatch_slot(std::size_t slot, gui::App&) const override {
        const TableOptionsRequest& v = fields.values;
        switch (slot < widgets::swatch_slot_count ? slot : 0) {
            case 1:
                return v.alternate_fill;
            case 2:
                return v.line_colour;
            case 3:
                return v.text_colour.value_or(std::nullopt);
            case 4:
                return v.heading_text_colour.value_or(std::nullopt);
            default:
                return v.heading_fill;
        }
    }
    // Stores only; the view that handed the slots out redraws the sheet.
    void set_swatch_slot(std::size_t slot, std::optional<std::uint64_t> swatch, gui::Window&,
                         gui::App&) override {
        TableOptionsRequest& v = fields.values;
        switch (slot < widgets::swatch_slot_count ? slot : 0) {
            case 1:
                v.alternate_fill = swatch;
                return;
            case 2:
                v.line_colour = swatch;
                return;
            case 3:
                v.text_colour = swatch;
                return;
            case 4:
                v.heading_text_colour = swatch;
                return;
            default:
                v.heading_fill = swatch;
                return;
        }
    }

    gui::AnyElement render(gui::Window& window, gui::Context<TableOptionsSheet>& cx);
};

// Opens on the table of the selected cell, 480 wide; nothing without one.
void open_table_options_sheet(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::extras
