#include "quirel_app/editor/extras/views/book_sheet_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/commands/export_results.hpp"
#include "quirel_app/editor/extras/export_book_start.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "texts/areas/export.hpp"
#include "texts/areas/sheets_export.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::extras {
namespace {

using Fields = sheet_controls::SheetFields<BookSheetFields>;

constexpr float most_list_height = 280;

widgets::RowAction on_row(const Fields& fields, void (*change)(BookSheetFields&, std::size_t)) {
    return [fields, change](std::size_t i, gui::Window& w, gui::App& app) {
        fields.change(w, app, [&](BookSheetFields& f) { change(f, i); });
    };
}

gui::AnyElement chapter_list(const BookSheetFields& book, const Fields& fields, gui::App& app) {
    auto list = gui::div().flex_col().gap(gui::px(4));
    const auto scrolling = [](gui::Div rows) {
        return gui_kit::ScrollView::up_to("book-files", most_list_height)
            .child(std::move(rows))
            .into_element();
    };
    if (book.documents.empty())
        return scrolling(std::move(list).child(sheets::sheet_note(
            std::string(texts::current_texts<texts::ExportTexts>().book_no_chapters), app)));
    const widgets::BookRowActions actions{on_row(fields, sheet_controls::book_up_clicked),
                                          on_row(fields, sheet_controls::book_down_clicked),
                                          on_row(fields, sheet_controls::book_remove_clicked)};
    for (std::size_t i = 0; i < book.documents.size(); ++i)
        std::move(list).child(
            widgets::book_file_row(book.documents[i], i, book.documents.size(), actions, app));
    return scrolling(std::move(list));
}

}  // namespace

gui::AnyElement book_sheet_render(BookSheet& sheet, gui::Window&, gui::Context<BookSheet>& cx) {
    gui::App& app = cx.app();
    const auto& text = texts::current_texts<texts::SheetsExportTexts>();
    const gui::WeakEntity<BookSheet> self = cx.weak_entity();
    const Fields fields(self, &BookSheet::fields);

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheets::sheet_note(std::string(text.book_sheet_lead), app).into_element());
    rows.push_back(chapter_list(sheet.fields, fields, app));
    rows.push_back(gui::div()
                       .flex_row()
                       .child(gui_kit::Button("book-add")
                                  .label(std::string(text.book_sheet_add))
                                  .on_click(sheet_controls::add_book_files(self, &BookSheet::fields))
                                  .into_element())
                       .into_element());
    rows.push_back(gui_kit::checkbox("book-run-on", sheet.fields.run_on, std::string(text.book_sheet_run_on),
                                     fields.toggle(sheet_controls::book_run_on_changed)));

    const sheets::SheetClick on_export = sheets::confirm_sheet(self, [](const BookSheet& s, gui::App&) {
        return std::optional<sheets::SheetStep>([book = s.fields](Editor& editor, gui::Window& window,
                                                                  EditorContext& ecx) {
            start_book_export(editor, book.documents, book.run_on, commands::finish_book_export, window, ecx);
        });
    });
    return sheets::sheet_frame(std::string(text.book_sheet_title), std::move(rows),
                               sheets::sheet_buttons(std::string(text.book_sheet_export), on_export, app),
                               app);
}

}  // namespace quirel_app::editor::extras
