#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/library_listing.hpp"
#include "platform/data_dir.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/editor/commands/placing.hpp"
#include "quirel_app/editor/library/library_files.hpp"
#include "quirel_app/editor/library/library_import.hpp"
#include "texts/areas/sheets_export.hpp"
#include "texts/areas/tools.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheet_controls {

void book_up_clicked(BookSheetFields& fields, std::size_t i) {
    if (i == 0 || i >= fields.documents.size()) return;
    std::swap(fields.documents[i], fields.documents[i - 1]);
}

void book_down_clicked(BookSheetFields& fields, std::size_t i) {
    if (i + 1 >= fields.documents.size()) return;
    std::swap(fields.documents[i], fields.documents[i + 1]);
}

void book_remove_clicked(BookSheetFields& fields, std::size_t i) {
    if (i >= fields.documents.size()) return;
    fields.documents.erase(fields.documents.begin() + static_cast<std::ptrdiff_t>(i));
}

void book_run_on_changed(BookSheetFields& fields, bool on) {
    fields.run_on = on;
}

gui_kit::OpenPanelOptions book_files_panel_options() {
    const auto& text = texts::current_texts<texts::SheetsExportTexts>();
    return gui_kit::OpenPanelOptions(true, false, true, std::nullopt, {},
                                     gui_kit::panel_title(text.book_sheet_add), {"qrld"});
}

gui_kit::OpenPanelOptions library_files_panel_options() {
    const auto& text = texts::current_texts<texts::ToolsTexts>();
    return gui_kit::OpenPanelOptions(true, false, true, std::nullopt, {},
                                     gui_kit::panel_title(text.tools_library_add_files),
                                     {std::string(layout::model::kLibraryExtension)});
}

void add_book_documents(BookSheetFields& fields, std::vector<std::filesystem::path> paths) {
    for (auto& path : paths) {
        const bool listed = std::ranges::find(fields.documents, path) != fields.documents.end();
        if (listed || document::lower_extension(path) != "qrld") continue;
        fields.documents.push_back(std::move(path));
    }
}

Click lib_item_clicked(gui::WeakEntity<Editor> editor, std::filesystem::path item) {
    return close_sheet_then(std::move(editor),
                            [item = std::move(item)](Editor& e, gui::Window& w, EditorContext& cx) {
                                commands::place_library_item(e, item, w, cx);
                            });
}

Click lib_remove_clicked(gui::WeakEntity<library::LibrarySheet> sheet, std::size_t i) {
    return [sheet = std::move(sheet), i](gui::Window& window, gui::App& app) {
        window.stop_propagation();
        auto live = sheet.upgrade();
        if (!live) return;
        const auto& listing = live->read(app).listing;
        if (i >= listing.size()) return;
        std::error_code ignored;
        std::filesystem::remove(listing[i].path, ignored);
        library::load_library(app, sheet);
    };
}

Click lib_import_clicked(gui::WeakEntity<library::LibrarySheet> sheet, gui::WeakEntity<Editor> editor) {
    return [sheet = std::move(sheet), editor = std::move(editor)](gui::Window& window, gui::App& app) {
        if (!sheet.upgrade()) return;
        auto panel = gui_kit::prompt_for_paths(app, window.id(), library_files_panel_options());
        tasks::library_import_task<library::LibrarySheet>(
            app, window.id(), sheet, std::move(panel),
            [editor](library::LibrarySheet&, tasks::Paths paths, gui::Window&,
                     gui::Context<library::LibrarySheet>& cx) {
                library::import_library_items(paths, cx.weak_entity(), editor, cx.app());
            });
    };
}

Click lib_folder_clicked(RevealFolder reveal) {
    return [reveal = std::move(reveal)](gui::Window&, gui::App&) {
        const std::optional<std::filesystem::path> folder = library::library_folder();
        if (!folder) return;
        // A folder that cannot be made is still handed over: the file manager says what is wrong.
        (void)platform::create_private_folders(*folder);
        reveal(*folder);
    };
}

void merge_keep_changed(extras::MergeSheet& sheet, bool on) {
    sheet.keep = on;
}

gui::AnyElement merge_field_element(gui::Window&, gui::App& app, std::string label, std::string value) {
    return gui::div()
        .flex_col()
        .gap(gui::px(2))
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(std::move(label)))
        .child(gui::div().text_size(gui::px(13)).child_text(std::move(value)))
        .into_element();
}

void section_first_changed(SectionSheetFields& fields, double value) {
    fields.first = value;
}

void numbers_changed(sheets::NumbersSheet& sheet, std::size_t row, double value) {
    if (row < sheet.fields.size()) sheet.fields[row].value = value;
}

void xref_target_clicked(CrossRefSheetFields& fields, std::size_t i) {
    fields.selected = i;
}

}  // namespace quirel_app::editor::sheet_controls
