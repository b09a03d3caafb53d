#include "quirel_app/editor/sheets/views/link_sheet_view.hpp"

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/text_sheets.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement link_sheet_render(LinkSheet& sheet, gui::Window&, gui::Context<LinkSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();

    // A column, so that the input is stretched to the field's width under the hint.
    auto field = gui::div()
                     .relative()
                     .flex_col()
                     .grow()
                     .min_w(gui::px(0))
                     .child(gui_kit::TextInput("link-address", sheet.address_input).into_element());
    if (sheet.address_input.read(app).text().empty())
        std::move(field).child(gui::div()
                                   .id("link-placeholder")
                                   .absolute()
                                   .inset(gui::px(0))
                                   .p_x(gui::px(10))
                                   .flex_row()
                                   .items_center()
                                   .overflow_hidden()
                                   .whitespace_nowrap()
                                   .text_ellipsis()
                                   .text_size(gui::px(13))
                                   .text_color(ui::ui_palette(app).muted)
                                   .child_text(std::string(t.textsheets_link_placeholder)));

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(t.textsheets_link_explain), app).into_element());
    rows.push_back(widgets::labeled_div_row(std::string(t.textsheets_link_target), std::move(field), app));
    if (sheet.invalid) rows.push_back(sheet_note(std::string(t.textsheets_link_invalid), app).into_element());

    const auto apply = [weak = cx.weak_entity()](gui::Window& w, gui::App& a) {
        listeners::update_sheet(weak, w, a, [](LinkSheet& s, gui::Window& win, gui::Context<LinkSheet>& c) {
            apply_link_sheet(s, win, c);
        });
    };
    auto buttons = gui::div()
                       .flex_row()
                       .items_center()
                       .gap(gui::px(8))
                       .child(gui_kit::button("link-remove")
                                  .label(std::string(t.textsheets_link_remove))
                                  .style(gui_kit::ButtonStyle::Ghost)
                                  .on_click(sheet_controls::link_remove_clicked(sheet.editor)))
                       .child(gui::div().grow())
                       .child(sheet_buttons(std::string(t.textsheets_apply), apply, app));
    return sheet_frame(std::string(t.textsheets_link_title), std::move(rows),
                       std::move(buttons).into_element(), app);
}

}  // namespace quirel_app::editor::sheets
