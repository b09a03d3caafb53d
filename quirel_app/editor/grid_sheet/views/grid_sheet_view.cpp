#include "quirel_app/editor/grid_sheet/views/grid_sheet_view.hpp"

#include <optional>
#include <string>
#include <vector>

#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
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
    const auto& text = texts::current_texts<texts::Catalogue>();
    const sheet_controls::SheetFields<GridSheetFields> fields(cx.weak_entity(), &GridSheet::fields);
    const doc_format::Units unit = sheet.fields.unit;
    std::vector<gui::AnyElement> rows;
    rows.push_back(
        widgets::labeled_num_row(std::string(text.docsheet_grid_start),
                                 sheets::length_shown("grid-start", sheet.fields.first_line, unit,
                                                      fields.number([unit](GridSheetFields& f, double typed) {
                                                          sheet_controls::grid_start_changed(f, unit, typed);
                                                      })),
                                 app));
    rows.push_back(
        widgets::labeled_num_row(std::string(text.docsheet_grid_every),
                                 sheets::length_shown("grid-every", sheet.fields.spacing, unit,
                                                      fields.number([unit](GridSheetFields& f, double typed) {
                                                          sheet_controls::grid_every_changed(f, unit, typed);
                                                      })),
                                 app));
    return sheets::sheet_frame(std::string(text.docsheet_grid_title), std::move(rows),
                               sheets::sheet_buttons(std::string(text.docsheet_apply),
                                                     sheets::confirm_sheet(cx.weak_entity(), grid_step), app),
                               app);
}

}  // namespace quirel_app::editor::grid_sheet
