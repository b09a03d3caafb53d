#include "quirel_app/editor/sheets/views/template_sheet_view.hpp"

#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

namespace {

std::string base_caption(const sheet_controls::TemplateSheetFields& fields) {
    if (fields.based_on)
        for (const auto& [id, name] : fields.templates)
            if (id == *fields.based_on) return name;
    return std::string(texts::current_texts<texts::Catalogue>().sheet_menu_nothing);
}

}  // namespace

TemplateSettings template_sheet_request(const TemplateSheet& sheet, std::string_view name,
                                        std::string_view letter) {
    return {.id = sheet.template_id,
            .name = first_chars(ui::trim_unicode_space(name), 200),
            .letter = first_chars(ui::trim_unicode_space(letter), 8),
            .based_on = sheet.fields.based_on};
}

void open_template_window(Editor& editor, lists::TemplateSheetSeed seed, gui::Window& window,
                          EditorContext& cx) {
    TemplateSheet sheet{.editor = cx.weak_entity(),
                        .name_input = new_text_input(cx.app(), false, std::move(seed.name)),
                        .letter_input = new_text_input(cx.app(), false, std::move(seed.prefix)),
                        .fields = {.based_on = seed.master.based_on, .templates = std::move(seed.others)},
                        .template_id = seed.id};
    open_sheet(editor, std::move(sheet), sheet_widths::page_template, window, cx);
}

gui::AnyElement TemplateSheet::render(gui::Window&, gui::Context<TemplateSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::Catalogue>();
    const gui::WeakEntity<TemplateSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<sheet_controls::TemplateSheetFields> controls(self,
                                                                                    &TemplateSheet::fields);

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(t.inspobj_name),
                                              gui_kit::TextInput("template-name", name_input), app));
    rows.push_back(widgets::labeled_input_row(std::string(t.stylesheet_letter),
                                              gui_kit::TextInput("template-letter", letter_input), app));
    rows.push_back(sheet_menu_row(
        std::string(t.stylesheet_based_on), "template-based", base_caption(fields),
        [controls, shown = fields](gui::Window&, gui::App&) {
            return sheet_controls::template_based_menu({}, shown, controls);
        },
        app));
    rows.push_back(sheet_note(std::string(t.stylesheet_template_note), app).into_element());

    const SheetClick apply =
        confirm_sheet(self, [](const TemplateSheet& s, gui::App& a) -> std::optional<SheetStep> {
            return [request = template_sheet_request(s, s.name_input.read(a).text(),
                                                     s.letter_input.read(a).text())](
                       Editor& e, gui::Window& w, EditorContext& ecx) {
                apply_template_settings(e, request, w, ecx);
            };
        });
    return sheet_frame(std::string(t.inpages_template_settings), std::move(rows),
                       sheet_buttons(std::string(t.objcmd_apply), apply, app), app);
}

}  // namespace quirel_app::editor::sheets
