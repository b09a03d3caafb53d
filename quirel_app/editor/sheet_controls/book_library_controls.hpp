#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/panels.hpp"
#include "platform/reveal.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/extras/book_sheet_fields.hpp"
#include "quirel_app/editor/extras/merge_sheet.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"

// The book, library, data merge, section, numbers and cross-reference sheets' controls.
namespace quirel_app::editor::sheet_controls {

using BookSheetFields = extras::BookSheetFields;

// Rows outside the list, and a first row moved up or a last one down, change nothing.
void book_up_clicked(BookSheetFields& fields, std::size_t i);
void book_down_clicked(BookSheetFields& fields, std::size_t i);
void book_remove_clicked(BookSheetFields& fields, std::size_t i);
void book_run_on_changed(BookSheetFields& fields, bool on);
// Only document files ("qrld" in any case) that are not listed yet; the others are dropped.
void add_book_documents(BookSheetFields& fields, std::vector<std::filesystem::path> paths);

// The panel of "book-add": several files, titled by the button, listing document files first.
gui_kit::OpenPanelOptions book_files_panel_options();
// The library's Add Files panel: library item files first, any file once asked for.
gui_kit::OpenPanelOptions library_files_panel_options();

// "book-add": asks for files (several) and adds the chosen ones in the background; a cancel adds nothing.
template <typename S>
Click add_book_files(gui::WeakEntity<S> sheet, BookSheetFields S::*fields) {
    return [sheet = std::move(sheet), fields](gui::Window& window, gui::App& app) {
        if (!sheet.upgrade()) return;
        auto panel = gui_kit::prompt_for_paths(app, window.id(), book_files_panel_options());
        tasks::book_files_task<S>(app, sheet, std::move(panel),
                                  [fields](S& s, tasks::Paths paths, gui::Context<S>& cx) {
                                      add_book_documents(s.*fields, std::move(paths));
                                      cx.notify();
                                  });
    };
}

// ("lib-item", i): the sheet closes, then the item is placed on the current page after the event.
Click lib_item_clicked(gui::WeakEntity<Editor> editor, std::filesystem::path item);
// ("lib-remove", i): the click stops here, the file goes (a failure is ignored), the list is read again.
Click lib_remove_clicked(gui::WeakEntity<library::LibrarySheet> sheet, std::size_t i);
// "lib-import": files (several) copied into the library in the background.
Click lib_import_clicked(gui::WeakEntity<library::LibrarySheet> sheet, gui::WeakEntity<Editor> editor);

// What shows a folder in the file manager; tests give a recorder.
using RevealFolder = std::function<void(const std::filesystem::path&)>;
// "lib-folder": the library folder, made private (0700) when missing, shown with `reveal`; nothing
// without a data folder.
Click lib_folder_clicked(RevealFolder reveal = platform::reveal_in_file_manager);

void merge_keep_changed(extras::MergeSheet& sheet, bool on);

// A read-only line of the data merge sheet: the label in small muted text above its value.
gui::AnyElement merge_field_element(gui::Window& window, gui::App& app, std::string label, std::string value);

// The section sheet's start number, as entered: the sheet's apply judges it.
struct SectionSheetFields {
    double first = 1;
    std::uint8_t style = 0;  // the page numbering style
};
void section_first_changed(SectionSheetFields& fields, double value);

// "numbers-{}": the row's value as entered; a row past the fields changes nothing.
void numbers_changed(sheets::NumbersSheet& sheet, std::size_t row, double value);

// The cross-reference sheet's selected target.
struct CrossRefSheetFields {
    std::uint64_t selected = 0;
    std::uint8_t format = 0;  // 0 text and page, 1 page number, 2 text
};
void xref_target_clicked(CrossRefSheetFields& fields, std::size_t i);

}  // namespace quirel_app::editor::sheet_controls
