#include "quirel_app/editor/footnotes/views/note_sheet_view.hpp"

#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::footnotes {

gui::AnyElement note_sheet_render(NoteSheet& sheet, gui::Window&, gui::Context<NoteSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet.text_field().into_element());
    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const NoteSheet& s, gui::App& a) {
        return std::optional<sheets::SheetStep>(
            [footnote = s.footnote, text = sheets::trimmed_input(s.text_input, 10000, a)](
                Editor& e, gui::Window& w, EditorContext& c) {
                refs::apply_footnote_sheet(e, footnote, text, w, c);
            });
    });
    const std::string_view title = sheet.footnote ? t.textsheets_note_edit_title : t.textsheets_note_title;
    return sheets::wide_sheet_frame(
        std::string(title), std::move(rows),
        sheets::sheet_buttons(std::string(t.textsheets_apply), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::footnotes
