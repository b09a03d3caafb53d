#pragma once

#include "gui/action.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// A command row of the palette: the palette closes, then the row's action goes to the window as a key
// binding's would.
void palette_row_clicked(const gui::BoxedAction& action, gui::Window& window, gui::App& app);

// A glyph cell: once the click is over, the glyph is typed at the caret of the sheet window's editor.
void glyph_cell_clicked(char32_t code_point, gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor
