#include "quirel_app/editor/extras/views/toc_sheet_view.hpp"

#include "gui/div.hpp"
#include "gui_kit/scroll_view.hpp"
#include "quirel_app/editor/extras/contents.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::extras {

gui::AnyElement toc_sheet_render(TocSheet& sheet, gui::Window&, gui::Context<TocSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const sheet_controls::SheetFields<TocSheet> fields(cx.weak_entity());

    auto list = gui::div().flex_col().gap(gui::px(10));
    for (std::size_t i = 0; i < sheet.rows.size(); ++i)
        std::move(list).child(widgets::toc_level_row(
            {sheet.rows[i].style, sheet.rows[i].name, sheet.rows[i].level}, i,
            [fields](std::size_t row, std::uint8_t level, gui::Window& w, gui::App& a) {
                fields.change(w, a, [&](TocSheet& s) {
                    if (row < s.rows.size()) s.rows[row].level = level;
                });
            },
            app));

    std::vector<gui::AnyElement> rows;
    rows.push_back(
        sheets::sheet_note(
            std::string(sheet.update ? t.textsheets_toc_explain_update : t.textsheets_toc_explain_new), app)
            .into_element());
    rows.push_back(sheets::input_under_label(std::string(t.textsheets_toc_heading),
                                             gui_kit::TextInput("toc-heading", sheet.heading_input), 4, app));
    rows.push_back(
        gui::div().font_weight(600).child_text(std::string(t.textsheets_toc_styles)).into_element());
    rows.push_back(gui_kit::ScrollView::up_to("toc-styles", 300).child(std::move(list)).into_element());

    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const TocSheet& s, gui::App& a) {
        std::vector<ContentsLevel> levels;
        for (const TocLevelRow& row : s.rows) levels.push_back({row.style, row.level});
        return std::optional<sheets::SheetStep>(
            [title = sheets::first_chars(s.heading_input.read(a).text(), 200), levels = std::move(levels)](
                Editor& e, gui::Window& w, EditorContext& c) { apply_toc_sheet(e, title, levels, w, c); });
    });
    const std::string_view ok = sheet.update ? t.textsheets_update : t.textsheets_insert;
    return sheets::sheet_frame(std::string(t.textsheets_toc_title), std::move(rows),
                               sheets::sheet_buttons(std::string(ok), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::extras
