#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"

#include <utility>

#include "gui/div.hpp"

namespace quirel_app::editor::sheets {

gui_kit::DialogOptions sheet_dialog_content(gui::AnyView sheet, float width) {
    gui_kit::DialogOptions options;
    options.width = width;
    options.content = [sheet = std::move(sheet)](gui::Window&, gui::App&) {
        return gui::div().p(gui::px(sheet_dialog_padding)).child(sheet.into_element()).into_element();
    };
    return options;
}

void open_sheet_dialog(gui::AnyView sheet, float width, gui::Window& window, gui::App& app) {
    (void)gui_kit::open_dialog(window, app, sheet_dialog_content(std::move(sheet), width));
}

void close_sheet_dialog(gui::Window& window, gui::App& app) {
    (void)gui_kit::close_top_dialog(window, app);
}

}  // namespace quirel_app::editor::sheets
