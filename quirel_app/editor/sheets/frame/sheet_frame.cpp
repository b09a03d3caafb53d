#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement sheet_title(std::string title, gui::App& app) {
    return gui::div()
        .text_size(gui::px(18))
        .font_weight(600)
        .text_color(gui_kit::theme_color(app, "foreground"))
        .child_text(std::move(title))
        .into_element();
}

gui::Div sheet_note(std::string text, gui::App& app) {
    return gui::div()
        .text_size(gui::px(13))
        .line_height(gui::px(18))
        .text_color(gui_kit::theme_color(app, "muted.foreground"))
        .child_text(std::move(text));
}

gui::AnyElement sheet_menu_row(std::string label, std::string id, std::string caption,
                               std::function<std::vector<gui_kit::MenuItem>(gui::Window&, gui::App&)> items,
                               gui::App& app) {
    return widgets::labeled_dropdown_row(
        std::move(label),
        gui_kit::Button(std::move(id)).label(std::move(caption)).dropdown_menu(std::move(items)), app);
}

gui::AnyElement sheet_buttons(std::string ok_label, SheetClick on_ok, gui::App&) {
    return gui::div()
        .flex_row()
        .items_center()
        .justify(gui::Justify::End)
        .gap(gui::px(8))
        .margin({gui::px(8), gui::px(0), gui::px(0), gui::px(0)})
        .child(gui_kit::Button("sheet-cancel")
                   .label(std::string(texts::current_texts<texts::UiCommonCatalogue>().cancel))
                   .style(gui_kit::ButtonStyle::Ghost)
                   .on_click(close_sheet_dialog))
        .child(gui_kit::Button("sheet-ok")
                   .label(std::move(ok_label))
                   .style(gui_kit::ButtonStyle::Primary)
                   .is_default()
                   .on_click(std::move(on_ok)))
        .into_element();
}

gui::AnyElement sheet_close_button(std::string id, std::string label, gui::App&) {
    return gui::div()
        .flex_row()
        .items_center()
        .justify(gui::Justify::End)
        .margin({gui::px(8), gui::px(0), gui::px(0), gui::px(0)})
        .child(gui_kit::Button(std::move(id))
                   .label(std::move(label))
                   .style(gui_kit::ButtonStyle::Primary)
                   .is_default()
                   .on_click(close_sheet_dialog))
        .into_element();
}

gui::AnyElement sheet_frame(std::string title, std::vector<gui::AnyElement> rows, gui::AnyElement buttons,
                            gui::App& app) {
    auto column = gui::div().flex_col().gap(gui::px(12)).child(sheet_title(std::move(title), app));
    for (auto& row : rows) std::move(column).child(std::move(row));
    return std::move(column).child(std::move(buttons)).into_element();
}

gui::AnyElement wide_sheet_frame(std::string title, std::vector<gui::AnyElement> rows,
                                 gui::AnyElement buttons, gui::App& app) {
    return gui::div()
        .w(gui::percent(100))
        .flex_col()
        .child(sheet_frame(std::move(title), std::move(rows), std::move(buttons), app))
        .into_element();
}

double length_from_field(double typed, doc_format::Units units, LengthRange range) {
    return sheet_controls::limit(typed * points_per_unit(units), range.low, range.high);
}

widgets::NumField length_shown(std::string id, double points, doc_format::Units units,
                               widgets::NumChange on_change) {
    widgets::NumField field;
    field.id = std::move(id);
    field.value = points / points_per_unit(units);
    field.suffix = std::string(units_label(units));
    field.decimals = units_decimals(units);
    field.on_change = std::move(on_change);
    return field;
}

widgets::NumField length_field(std::string id, double points, doc_format::Units units, LengthRange range,
                               LengthStore store) {
    return length_shown(
        std::move(id), points, units,
        [units, range, store = std::move(store)](double typed, gui::Window& w, gui::App& app) {
            store(length_from_field(typed, units, range), w, app);
        });
}

gui::AnyElement length_row(std::string label, std::string id, double points, doc_format::Units units,
                           LengthRange range, LengthStore store, gui::App& app) {
    return widgets::labeled_num_row(std::move(label),
                                    length_field(std::move(id), points, units, range, std::move(store)), app);
}

}  // namespace quirel_app::editor::sheets
