#include "quirel_app/editor/refs/views/anchor_sheet_view.hpp"

#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::refs {

gui::AnyElement anchor_sheet_render(AnchorSheet& sheet, gui::Window&, gui::Context<AnchorSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheets::input_under_label(std::string(t.textsheets_anchor_name),
                                             gui_kit::TextInput("anchor-name", sheet.name_input), 6, app));
    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const AnchorSheet& s, gui::App& a) {
        std::string name = sheets::trimmed_input(s.name_input, 200, a);
        if (name.empty()) return std::optional<sheets::SheetStep>();
        return std::optional<sheets::SheetStep>(
            [name = std::move(name)](Editor& e, gui::Window& w, EditorContext& c) {
                insert_anchor_from_sheet(e, name, w, c);
            });
    });
    return sheets::wide_sheet_frame(
        std::string(t.textsheets_anchor_title), std::move(rows),
        sheets::sheet_buttons(std::string(t.textsheets_apply), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::refs
