#include "quirel_app/editor/sheets/views/info_sheet_view.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/doc_sheets.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheets {
namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<SheetStep> info_step(const InfoSheet& sheet, gui::App& app) {
    return SheetStep([title = sheet.title_input.read(app).text(),
                      author = sheet.author_input.read(app).text(),
                      language = sheet.fields.language](Editor& e, gui::Window& w, EditorContext& cx) {
        apply_file_info(e, title, author, language, w, cx);
    });
}

}  // namespace

std::string_view info_language_name(std::string_view code) {
    const auto languages = sheet_controls::text_languages();
    const std::string_view primary = code.substr(0, code.find_first_of("_-"));
    if (primary.size() == 2) {
        for (const auto& language : languages) {
            if (std::ranges::equal(primary, language.code, {}, ascii_lower, ascii_lower))
                return language.name;
        }
    }
    return languages.front().name;
}

gui::AnyElement info_sheet_render(InfoSheet& sheet, gui::Window&, gui::Context<InfoSheet>& cx) {
    gui::App& app = cx.app();
    const auto& doc_sheets_texts = texts::current_texts<texts::DocSheetsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const sheet_controls::SheetFields<sheet_controls::InfoSheetFields> fields(cx.weak_entity(),
                                                                              &InfoSheet::fields);
    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(doc_sheets_texts.docsheet_info_title),
                                              gui_kit::TextInput("info-title", sheet.title_input), app));
    rows.push_back(widgets::labeled_input_row(std::string(doc_sheets_texts.docsheet_info_author),
                                              gui_kit::TextInput("info-author", sheet.author_input), app));
    rows.push_back(sheet_menu_row(
        std::string(doc_sheets_texts.docsheet_info_language), "doc-language",
        std::string(info_language_name(sheet.fields.language)),
        [fields](gui::Window&, gui::App&) { return sheet_controls::language_menu({}, fields); }, app));
    rows.push_back(sheet_note(std::string(doc_sheets_texts.docsheet_info_note), app).into_element());
    return sheet_frame(std::string(window_texts.win_menu_file_info), std::move(rows),
                       sheet_buttons(std::string(doc_sheets_texts.docsheet_apply),
                                     confirm_sheet(cx.weak_entity(), info_step), app),
                       app);
}

}  // namespace quirel_app::editor::sheets
