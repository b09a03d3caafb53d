#include "quirel_app/editor/sheets/views/export_sheet_view.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/commands/export_results.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/export_cards.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/pages.hpp"
#include "texts/areas/sheets_export.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::sheets {
namespace {

using Fields = sheet_controls::SheetFields<sheet_controls::ExportOptions>;

bool is_pdf(ExportKind kind) {
    return kind <= ExportKind::screen;
}

bool is_picture(ExportKind kind) {
    return kind == ExportKind::png || kind == ExportKind::jpeg;
}

gui::AnyElement format_cards(ExportKind current, const Fields& fields, gui::App& app) {
    const widgets::ExportAction choose = [fields](ExportKind kind, gui::Window& w, gui::App& a) {
        fields.change(w, a, [kind](sheet_controls::ExportOptions& f) {
            sheet_controls::choose_export_preset(f, kind);
        });
    };
    auto grid = gui::div().grid(2).gap(gui::px(8));
    for (const widgets::ExportCard& card : widgets::export_cards())
        std::move(grid).child(widgets::export_sheet_row(card, current, choose, app));
    return std::move(grid).into_element();
}

// A segment track filling the row's control cell.
gui::AnyElement track_row(std::string label, gui::AnyElement track, gui::App& app) {
    return widgets::labeled_element_row(std::move(label), std::move(track), app);
}

gui::AnyElement page_field(std::string id, std::string label, double value, widgets::NumChange change) {
    widgets::NumField field;
    field.id = std::move(id);
    field.prefix = std::move(label);
    field.value = value;
    field.on_change = std::move(change);
    return gui::div()
        .grow()
        .basis(gui::percent(0))
        .min_w(gui::px(0))
        .child(std::move(field).into_element())
        .into_element();
}

void add_page_rows(std::vector<gui::AnyElement>& rows, const ExportSheetRequest& values, const Fields& fields,
                   gui::App& app) {
    const auto& text = texts::current_texts<texts::PagesTexts>();
    const widgets::OptionSetRow& ranges = widgets::option_set(widgets::OptionSet::export_1);
    rows.push_back(track_row(
        std::string(text.pages_print_pages),
        widgets::option_group(app, widgets::option_items<std::uint8_t>(ranges.set),
                              static_cast<std::uint8_t>(values.range), options::export_range_chosen(fields),
                              ranges.prefix, widgets::option_colors(app)),
        app));
    if (values.range != ExportRange::Numbers) return;
    rows.push_back(gui::div()
                       .flex_row()
                       .gap(gui::px(8))
                       .child(page_field("export-from", std::string(text.pages_print_from), values.from,
                                         fields.number(sheet_controls::export_from_changed)))
                       .child(page_field("export-to", std::string(text.pages_print_to), values.to,
                                         fields.number(sheet_controls::export_to_changed)))
                       .into_element());
}

void add_pdf_rows(std::vector<gui::AnyElement>& rows, const ExportRequest& request, const Fields& fields,
                  gui::App& app) {
    const auto& text = texts::current_texts<texts::SheetsExportTexts>();
    rows.push_back(gui_kit::checkbox("export-bleed", request.bleed, std::string(text.export_sheet_bleed),
                                     fields.toggle(sheet_controls::export_bleed_changed)));
    // The simple interface still sends the two it does not show.
    if (ui::interface_mode(app) == 0) return;
    rows.push_back(gui_kit::checkbox("export-marks", request.marks, std::string(text.export_sheet_crop_marks),
                                     fields.toggle(sheet_controls::export_marks_changed)));
    rows.push_back(gui_kit::checkbox("export-spreads", request.spreads,
                                     std::string(text.export_sheet_spreads),
                                     fields.toggle(sheet_controls::export_spreads_changed)));
}

gui::AnyElement dpi_row(std::uint32_t dpi, const Fields& fields, gui::App& app) {
    const widgets::OptionSetRow& set = widgets::option_set(widgets::OptionSet::export_2);
    return track_row(
        std::string(texts::current_texts<texts::SheetsExportTexts>().export_sheet_dpi),
        widgets::option_group(app, widgets::option_items<std::uint32_t>(set.set), dpi,
                              options::export_dpi_chosen(fields), set.prefix, widgets::option_colors(app)),
        app);
}

// The rows of the chosen kind, then the room of every row it lacks, kept but not drawn: the sheet is as
// tall for every kind, so the Export button stays where the pointer found it.
void add_option_rows(std::vector<gui::AnyElement>& rows, const ExportSheetRequest& values,
                     const Fields& fields, gui::App& app) {
    const ExportRequest& request = values.request;
    std::vector<gui::AnyElement> kept;
    auto& pages = is_pdf(request.kind) || is_picture(request.kind) ? rows : kept;
    add_page_rows(pages, values, fields, app);
    add_pdf_rows(is_pdf(request.kind) ? rows : kept, request, fields, app);
    (is_picture(request.kind) ? rows : kept).push_back(dpi_row(request.resolution, fields, app));
    for (gui::AnyElement& row : kept)
        rows.push_back(gui::div().invisible().child(std::move(row)).into_element());
}

}  // namespace

gui::AnyElement export_sheet_render(ExportSheet& sheet, gui::Window&, gui::Context<ExportSheet>& cx) {
    gui::App& app = cx.app();
    const auto& text = texts::current_texts<texts::WindowTexts>();
    const Fields fields(cx.weak_entity(), &ExportSheet::fields);
    const ExportRequest& request = sheet.fields.request;

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(text.win_export_tip), app).into_element());
    rows.push_back(format_cards(request.kind, fields, app));
    add_option_rows(rows, sheet.fields, fields, app);

    // The values as the sheet shows them; the page list is made from the range when the step runs.
    const SheetClick on_export = confirm_sheet(cx.weak_entity(), [](const ExportSheet& s, gui::App&) {
        return std::optional<SheetStep>(
            [values = s.fields](Editor& editor, gui::Window& window, EditorContext& ecx) {
                start_sheet_export(editor, values, commands::finish_export, window, ecx);
            });
    });
    return sheet_frame(std::string(text.win_export), std::move(rows),
                       sheet_buttons(std::string(text.win_export), on_export, app), app);
}

}  // namespace quirel_app::editor::sheets
