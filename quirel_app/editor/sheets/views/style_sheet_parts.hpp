#pragma once

#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui_kit/button.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"

namespace quirel_app::editor::sheets {

// The style sheets' bar: their delete button at the start, "Cancel" and the confirm at the end.
gui::AnyElement delete_and_sheet_buttons(gui_kit::Button remove, std::string ok_label, SheetClick on_ok,
                                         gui::App& app);

}  // namespace quirel_app::editor::sheets
