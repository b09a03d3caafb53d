#include "quirel_app/editor/extras/views/merge_sheet_view.hpp"

#include <algorithm>
#include <string>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/extras/data_merge.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "texts/areas/tools.hpp"
#include "texts/areas/undo.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/palette.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {
namespace {

std::string guillemet_list(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "«" : ", «") + name + "»";
    return joined;
}

}  // namespace

std::vector<std::string> merge_sheet_fields(const extras::MergeSheet& sheet) {
    std::vector<std::string> fields;
    if (!sheet.table || sheet.table->empty()) return fields;
    for (const std::string& cell : sheet.table->front()) {
        const std::string_view name = ui::trim_unicode_space(cell);
        if (!name.empty()) fields.emplace_back(name);
    }
    return fields;
}

gui::AnyElement MergeSheetView::render(gui::Window& window, gui::Context<MergeSheetView>& cx) {
    gui::App& app = cx.app();
    const auto& tools_texts = texts::current_texts<texts::ToolsTexts>();
    const std::vector<std::string> fields = merge_sheet_fields(sheet);
    std::vector<std::string> missing;
    for (const std::string& name : sheet.placeholders)
        if (std::find(fields.begin(), fields.end(), name) == fields.end()) missing.push_back(name);

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(tools_texts.tools_merge_explanation), app).into_element());
    auto field = [&](std::string_view label, std::string value) {
        return sheet_controls::merge_field_element(window, app, std::string(label), std::move(value));
    };
    rows.push_back(field(tools_texts.tools_merge_file, sheet.file_name));
    rows.push_back(field(tools_texts.tools_merge_fields, guillemet_list(fields)));
    rows.push_back(field(tools_texts.tools_merge_placeholders,
                         sheet.placeholders.empty() ? std::string(tools_texts.tools_merge_no_placeholders)
                                                    : guillemet_list(sheet.placeholders)));
    if (!missing.empty()) {
        const std::string names = guillemet_list(missing);
        rows.push_back(
            gui::div()
                .id("merge-missing")
                .text_size(gui::px(13))
                .text_color(ui::ui_palette(app).danger)
                .child_text(texts::fill_placeholders(tools_texts.tools_merge_missing, {{"names", names}}))
                .into_element());
    }
    const sheet_controls::SheetFields<extras::MergeSheet> fields_of(cx.weak_entity(), &MergeSheetView::sheet);
    rows.push_back(gui_kit::checkbox("merge-keep", sheet.keep, std::string(tools_texts.tools_merge_keep),
                                     fields_of.toggle(sheet_controls::merge_keep_changed)));
    SheetClick make = confirm_values(sheet.editor, [table = sheet.table, keep = sheet.keep](
                                                       Editor& e, gui::Window& w, EditorContext& ecx) {
        extras::run_data_merge(e, table, keep, w, ecx);
    });
    return sheet_frame(
        std::string(texts::current_texts<texts::UndoTexts>().undo_pages_merge), std::move(rows),
        sheet_buttons(std::string(tools_texts.tools_merge_make_pages), std::move(make), app), app);
}

void open_merge_sheet(Editor& editor, extras::MergeSheet sheet, gui::Window& window, EditorContext& cx) {
    open_sheet(editor, MergeSheetView{std::move(sheet)}, sheet_widths::merge, window, cx.app());
}

}  // namespace quirel_app::editor::sheets
