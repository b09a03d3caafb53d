#include "quirel_app/editor/grid_sheet/views/grid_sheet_view.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/doc_sheets.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::grid_sheet {
namespace {

using sheet_controls::GridSheetFields;

std::optional<sheets::SheetStep> grid_step(const GridSheet& sheet, gui::App&) {
    return sheets::SheetStep([start = sheet.fields.first_line, every = sheet.fields.spacing](
                                 Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::set_baseline_grid(e, start, every, w, cx);
    });
}

}  // namespace

gui::AnyElement grid_sheet_render(GridSheet& sheet, gui::Window&, gui::Context<GridSheet>& cx) {
    gui::App& app = cx.app();
    const auto& text = texts::current_texts<texts::DocSheetsTexts>();
    const sheet_controls::SheetFields<GridSheetFields> fields(cx.weak_entity(), &GridSheet::fields);
    const doc_format::Units unit = sheet.fields.unit;
    const auto row = [&](std::string_view label, std::string id, double points,
                         void (*change)(GridSheetFields&, doc_format::Units, double)) {
        return widgets::labeled_num_row(
            std::string(label),
            sheets::length_shown(
                std::move(id), points, unit,
                fields.number([unit, change](GridSheetFields& f, double typed) { change(f, unit, typed); })),
            app);
    };
    std::vector<gui::AnyElement> rows;
    rows.push_back(row(text.docsheet_grid_start, "grid-start", sheet.fields.first_line,
                       sheet_controls::grid_start_changed));
    rows.push_back(row(text.docsheet_grid_every, "grid-every", sheet.fields.spacing,
                       sheet_controls::grid_every_changed));
    return sheets::sheet_frame(std::string(text.docsheet_grid_title), std::move(rows),
                               sheets::sheet_buttons(std::string(text.docsheet_apply),
                                                     sheets::confirm_sheet(cx.weak_entity(), grid_step), app),
                               app);
}

}  // namespace quirel_app::editor::grid_sheet
