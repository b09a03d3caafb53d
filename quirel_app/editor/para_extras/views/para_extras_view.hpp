#pragma once

#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"

namespace quirel_app::editor::para_extras {

// The sheet's rows: the big first letter, the two lines and the border, the colour behind, and "Done".
gui::AnyElement para_extras_sheet_render(ParaExtrasSheet& sheet, gui::Window& window,
                                         gui::Context<ParaExtrasSheet>& cx);

}  // namespace quirel_app::editor::para_extras
