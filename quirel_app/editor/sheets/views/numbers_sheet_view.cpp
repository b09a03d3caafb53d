#include "quirel_app/editor/sheets/views/numbers_sheet_view.hpp"

#include <vector>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement numbers_sheet_render(NumbersSheet& sheet, gui::Window&, gui::Context<NumbersSheet>& cx) {
    gui::App& app = cx.app();
    const gui::WeakEntity<NumbersSheet> handle = cx.weak_entity();
    std::vector<gui::AnyElement> rows;
    if (sheet.description && !sheet.description->empty())
        rows.push_back(sheet_note(*sheet.description, app).into_element());
    const widgets::NumberAction changed = [handle](std::size_t row, double value, gui::Window& w,
                                                   gui::App& a) {
        sheet_controls::change_sheet(
            handle, w, a, [&](NumbersSheet& s) { sheet_controls::numbers_changed(s, row, value); });
    };
    // OK hands over a copy of the values as they stand, then closes.
    const SheetClick ok = [handle](gui::Window& window, gui::App& a) {
        std::vector<double> values;
        decltype(NumbersSheet::on_apply) apply;
        if (auto entity = handle.upgrade()) {
            const NumbersSheet& s = entity->read(a);
            for (const NumberField& field : s.fields) values.push_back(field.value);
            apply = s.on_apply;
        }
        close_sheet_dialog(window, a);
        if (apply) apply(values, window, a);
    };
    // The first field has the focus so typed digits land in it; Enter in any field is OK.
    for (std::size_t i = 0; i < sheet.fields.size(); ++i) {
        const NumberField& field = sheet.fields[i];
        rows.push_back(widgets::numbers_row({.label = field.label,
                                             .prefix = std::nullopt,
                                             .decimals = field.decimals,
                                             .suffix = field.unit,
                                             .focus_on_open = i == 0},
                                            i, field.value, changed, app));
    }
    return wide_sheet_frame(sheet.title, std::move(rows), sheet_buttons(sheet.apply_label, ok, app), app);
}

}  // namespace quirel_app::editor::sheets
