#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui/view.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/extras/book_sheet_fields.hpp"
#include "quirel_app/editor/sheet_draw.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/export_sheet_start.hpp"

// The records the document commands open their sheets with; the sheets' views draw and apply them.

namespace quirel_app::editor {

// Makes the sheet an entity of its own and hands it to the editor's sheet-dialog slot, `width` wide.
template <typename T>
gui::Entity<T> open_sheet(Editor& editor, T sheet, float width, gui::Window& window, gui::App& app) {
    auto entity = app.new_entity<T>([&](gui::Context<T>&) { return std::move(sheet); });
    if (editor.services && editor.services->open_sheet_dialog)
        editor.services->open_sheet_dialog(gui::AnyView(entity), width, window, app);
    return entity;
}

}  // namespace quirel_app::editor

namespace quirel_app::editor::grid_sheet {

inline constexpr float grid_sheet_width = sheet_widths::grid;

// The baseline grid in points, shown in the document's unit.
struct GridSheet {
    gui::WeakEntity<Editor> editor;
    sheet_controls::GridSheetFields fields;

    gui::AnyElement render(gui::Window& window, gui::Context<GridSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::grid_sheet

namespace quirel_app::editor::sheets {

inline constexpr float section_sheet_width = sheet_widths::section;
inline constexpr float info_sheet_width = sheet_widths::file_info;
inline constexpr float export_sheet_width = sheet_widths::export_sheet;
inline constexpr float shortcuts_width = sheet_widths::shortcuts;

// The page numbering of the section that starts on `page`.
struct SectionSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> prefix_input;
    gui::Entity<gui_kit::InputState> marker_input;
    std::size_t page = 0;
    double start_number = 1;
    std::uint8_t style = 0;

    gui::AnyElement render(gui::Window& window, gui::Context<SectionSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// The document's info record with its title and author in inputs.
struct InfoSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> title_input;
    gui::Entity<gui_kit::InputState> author_input;
    sheet_controls::InfoSheetFields fields;  // the language code
    layout::model::FileInfo info;

    gui::AnyElement render(gui::Window& window, gui::Context<InfoSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// The export sheet: the options with the typed range.
struct ExportSheet {
    gui::WeakEntity<Editor> editor;
    ExportSheetRequest fields;

    gui::AnyElement render(gui::Window& window, gui::Context<ExportSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// The keyboard-shortcuts window.
struct Shortcuts {
    gui::AnyElement render(gui::Window& window, gui::Context<Shortcuts>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// The command palette: the typed text filters the command catalogue.
struct Palette {
    gui::Entity<gui_kit::InputState> input;
    gui::Subscription input_changes;

    // Enter in the query, filled once by the palette's view: runs the first command the query matches.
    using RunQuery = void (*)(std::string_view query, gui::Window&, gui::App&);
    static inline RunQuery run_query = nullptr;

    gui::AnyElement render(gui::Window& window, gui::Context<Palette>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::sheets

namespace quirel_app::editor::extras {

inline constexpr float book_sheet_width = sheet_widths::book;

// The book's chapter files in order, and whether the pages are numbered straight through.
struct BookSheet {
    gui::WeakEntity<Editor> editor;
    BookSheetFields fields{{}, true};

    gui::AnyElement render(gui::Window& window, gui::Context<BookSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::extras

namespace quirel_app::editor::library {

inline constexpr float add_sheet_width = sheet_widths::add_to_library;
inline constexpr float library_sheet_width = sheet_widths::library;

// The name the selected objects are saved under in the library.
struct AddSheet {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;

    gui::AnyElement render(gui::Window& window, gui::Context<AddSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

}  // namespace quirel_app::editor::library
