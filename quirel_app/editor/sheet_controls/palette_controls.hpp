#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "gui/action.hpp"
#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"

// The command palette's input and the "Change cell text" window's confirm.
namespace quirel_app::editor::sheet_controls {

// The palette's rows in their order: each row's action, and whether a query matches a row.
struct PaletteRows {
    std::vector<gui::BoxedAction> actions;
    std::function<bool(std::size_t row, std::string_view query)> matches;
};

// The first row the query matches closes the palette and has its action dispatched in the window;
// false, and the palette stays, when none matches.
bool run_palette_query(std::string_view query, const PaletteRows& rows, gui::Window& window, gui::App& app);

// The palette input's events: a change redraws the palette (which filters while drawing), Enter runs
// the query; the rest are ignored.
template <typename S>
void palette_input_event(S&, const gui::Entity<gui_kit::InputState>& input, const gui_kit::InputEvent& event,
                         const PaletteRows& rows, gui::Window& window, gui::Context<S>& cx) {
    switch (event.kind) {
        case gui_kit::InputEvent::Kind::Change:
            cx.notify();
            return;
        case gui_kit::InputEvent::Kind::PressEnter:
            (void)run_palette_query(input.read(cx.app()).text(), rows, window, cx.app());
            return;
        default:
            return;
    }
}

// The text area's text, split at line feeds into the cell's paragraphs after the event; one "Table"
// step.
Click confirm_cell_text(gui::WeakEntity<Editor> editor, CellSelection cell,
                        gui::Entity<gui_kit::InputState> text);

}  // namespace quirel_app::editor::sheet_controls
