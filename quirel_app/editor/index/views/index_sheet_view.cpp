#include "quirel_app/editor/index/views/index_sheet_view.hpp"

#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::index {

gui::AnyElement index_sheet_render(IndexSheet& sheet, gui::Window&, gui::Context<IndexSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheets::sheet_note(std::string(t.textsheets_index_explain), app).into_element());
    rows.push_back(sheets::input_under_label(std::string(t.textsheets_index_term),
                                             gui_kit::TextInput("index-term", sheet.term_input), 6, app));
    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const IndexSheet& s, gui::App& a) {
        std::string term = sheets::trimmed_input(s.term_input, 200, a);
        if (term.empty()) return std::optional<sheets::SheetStep>();
        return std::optional<sheets::SheetStep>(
            [term = std::move(term)](Editor& e, gui::Window& w, EditorContext& c) {
                refs::insert_index_entry(e, term, w, c);
            });
    });
    return sheets::sheet_frame(
        std::string(t.textsheets_index_title), std::move(rows),
        sheets::sheet_buttons(std::string(t.textsheets_apply), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::index
