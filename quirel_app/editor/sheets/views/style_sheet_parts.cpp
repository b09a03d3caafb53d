#include "quirel_app/editor/sheets/views/style_sheet_parts.hpp"

#include <utility>

#include "gui/div.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement delete_and_sheet_buttons(gui_kit::Button remove, std::string ok_label, SheetClick on_ok,
                                         gui::App& app) {
    return gui::div()
        .flex_row()
        .items_center()
        .justify_between()
        .child(std::move(remove))
        .child(sheet_buttons(std::move(ok_label), std::move(on_ok), app))
        .into_element();
}

}  // namespace quirel_app::editor::sheets
