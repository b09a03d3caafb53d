#include "quirel_app/editor/sheets/views/section_sheet_view.hpp"

#include <memory>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/object_commands.hpp"
#include "texts/areas/style_sheets.hpp"
#include "texts/areas/window.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

PageNumbering section_sheet_request(const SectionSheet& sheet, std::string_view prefix,
                                    std::string_view marker) {
    return {.start = sheet.page,
            .prefix = first_chars(ui::trim_unicode_space(prefix), 40),
            .marker = first_chars(ui::trim_unicode_space(marker), 200),
            .style = static_cast<layout::model::NumberStyle>(sheet.style),
            .first_number = sheet.start_number};
}

gui::AnyElement section_sheet_render(SectionSheet& sheet, gui::Window&, gui::Context<SectionSheet>& cx) {
    gui::App& app = cx.app();
    const auto& object_commands_texts = texts::current_texts<texts::ObjectCommandsTexts>();
    const auto& style_sheets_texts = texts::current_texts<texts::StyleSheetsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const gui::WeakEntity<SectionSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<SectionSheet> controls(self);

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(style_sheets_texts.stylesheet_section_note), app).into_element());
    widgets::NumField first;
    first.id = "section-first";
    first.value = sheet.start_number;
    first.decimals = 0;
    first.on_change = controls.number([](SectionSheet& s, double v) { s.start_number = v; });
    rows.push_back(
        widgets::labeled_num_row(std::string(style_sheets_texts.stylesheet_start_at), std::move(first), app));
    const widgets::OptionListener<std::uint8_t> chosen =
        std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
            [controls](const std::uint8_t& style, gui::Window& w, gui::App& a) {
                controls.change(w, a, [&](SectionSheet& s) { s.style = style; });
            });
    const widgets::OptionSet set = widgets::OptionSet::section_sheet;
    rows.push_back(
        widgets::labeled_div_row(std::string(style_sheets_texts.stylesheet_style),
                                 gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
                                     app, widgets::option_items<std::uint8_t>(set), sheet.style, chosen,
                                     widgets::option_set(set).prefix, widgets::option_colors(app))),
                                 app));
    rows.push_back(widgets::labeled_input_row(std::string(style_sheets_texts.stylesheet_prefix),
                                              gui_kit::TextInput("section-prefix", sheet.prefix_input), app));
    rows.push_back(widgets::labeled_input_row(std::string(style_sheets_texts.stylesheet_section_marker),
                                              gui_kit::TextInput("section-marker", sheet.marker_input), app));

    const SheetClick apply =
        confirm_sheet(self, [](const SectionSheet& s, gui::App& a) -> std::optional<SheetStep> {
            return [request = section_sheet_request(s, s.prefix_input.read(a).text(),
                                                    s.marker_input.read(a).text())](Editor& e, gui::Window& w,
                                                                                    EditorContext& ecx) {
                apply_page_numbering(e, request, w, ecx);
            };
        });
    return sheet_frame(std::string(window_texts.win_menu_page_numbering), std::move(rows),
                       sheet_buttons(std::string(object_commands_texts.objcmd_apply), apply, app), app);
}

}  // namespace quirel_app::editor::sheets
