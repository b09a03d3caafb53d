#include "quirel_app/editor/library/views/library_sheet_view.hpp"

#include <string>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/library/add_to_library.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "texts/areas/tools.hpp"
#include "texts/lookup.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {
gui::AnyElement library_sheet_render(library::LibrarySheet& sheet, gui::Window&,
                                     gui::Context<library::LibrarySheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::ToolsTexts>();
    const auto weak = cx.weak_entity();
    auto list = gui::div().flex_col();
    for (std::size_t i = 0; i < sheet.listing.size(); ++i) {
        const auto& item = sheet.listing[i];
        widgets::RowAction place = [click = sheet_controls::lib_item_clicked(sheet.editor, item.path)](
                                       std::size_t, gui::Window& w, gui::App& a) { click(w, a); };
        widgets::RowAction remove = [weak](std::size_t row, gui::Window& w, gui::App& a) {
            sheet_controls::lib_remove_clicked(weak, row)(w, a);
        };
        std::move(list).child(
            widgets::library_item_row(item.name, i, std::move(place), std::move(remove), app));
    }
    if (sheet.listing.empty() && sheet.loaded)
        std::move(list).child(sheet_note(std::string(t.tools_library_empty), app)
                                  .margin({gui::px(16), gui::px(0), gui::px(16), gui::px(0)}));
    return gui::div()
        .flex_col()
        .gap(gui::px(12))
        .child(sheet_title(std::string(t.tools_library_title), app))
        .child(gui_kit::ScrollView::up_to("lib-items", 360).child(std::move(list)))
        .child(gui::div()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(8))
                   .child(gui_kit::Button("lib-import")
                              .label(std::string(t.tools_library_add_files))
                              .style(gui_kit::ButtonStyle::Outlined)
                              .on_click(sheet_controls::lib_import_clicked(weak, sheet.editor)))
                   .child(gui_kit::Button("lib-folder")
                              .label(std::string(t.tools_library_show_folder))
                              .style(gui_kit::ButtonStyle::Ghost)
                              .on_click(sheet_controls::lib_folder_clicked())))
        .child(sheet_note(std::string(t.tools_library_hint), app))
        .into_element();
}

gui::AnyElement add_sheet_render(library::AddSheet& sheet, gui::Window&,
                                 gui::Context<library::AddSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::ToolsTexts>();
    SheetClick add = confirm_sheet(cx.weak_entity(), [](const library::AddSheet& s, gui::App& a) {
        return SheetStep([name = std::string(ui::trim_unicode_space(s.name_input.read(a).text()))](
                             Editor& e, gui::Window& w, EditorContext& ecx) {
            library::add_selection_to_library(e, name, w, ecx);
        });
    });
    std::vector<gui::AnyElement> rows;
    rows.push_back(gui::div()
                       .flex_col()
                       .gap(gui::px(6))
                       .child(sheet_note(std::string(t.tools_add_library_name), app))
                       .child(gui_kit::TextInput("lib-name", sheet.name_input))
                       .into_element());
    return wide_sheet_frame(std::string(t.tools_add_library_title), std::move(rows),
                            sheet_buttons(std::string(t.tools_add_library_ok), std::move(add), app), app);
}

}  // namespace quirel_app::editor::sheets
