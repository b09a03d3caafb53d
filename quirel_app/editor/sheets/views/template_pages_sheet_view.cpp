#include "quirel_app/editor/sheets/views/template_pages_sheet_view.hpp"

#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/template_pages_sheet.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::sheets {

namespace model = layout::model;

namespace {

using commands::PageTemplateChoice;
using sheet_controls::TemplateChoice;

// The prefix, a blank and the name, without blanks at either end.
std::string template_label(const model::Master& master) {
    std::string label = master.prefix + " " + master.name;
    const auto first = label.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

std::string choice_label(const sheet_controls::TemplatePagesSheetFields& fields) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    if (fields.choice.kind == PageTemplateChoice::SameAsBefore)
        return std::string(t.sheet_menu_same_as_before);
    for (const auto& [label, choice] : fields.choices)
        if (choice.kind == fields.choice.kind &&
            (choice.kind != PageTemplateChoice::Given || choice.template_id == fields.choice.template_id))
            return label;
    return std::string(t.win_no_template);
}

}  // namespace

TemplatePagesSheet template_pages_sheet(const Editor& editor, gui::WeakEntity<Editor> handle,
                                        std::uint8_t mode, std::uint64_t first, std::uint64_t second) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    TemplatePagesSheet sheet{.editor = std::move(handle), .fields = {}, .page_count = 0, .mode = mode};
    sheet.fields.first = static_cast<double>(first);
    sheet.fields.last = static_cast<double>(second);
    sheet.fields.offers_same_as_before = mode == 1;
    sheet.fields.choices.emplace_back(std::string(t.win_no_template), TemplateChoice{});
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return sheet;
    const model::Document& document = state->layout;
    sheet.page_count = document.pages.size();
    for (const model::Master& master : document.masters)
        sheet.fields.choices.emplace_back(template_label(master),
                                          TemplateChoice{PageTemplateChoice::Given, master.id});
    if (mode == 1) {
        sheet.fields.choice = {PageTemplateChoice::SameAsBefore, 0};
    } else if (first >= 1 && first <= document.pages.size()) {
        if (const auto master = document.pages[first - 1].master)
            sheet.fields.choice = {PageTemplateChoice::Given, *master};
    }
    return sheet;
}

void open_template_pages_window(Editor& editor, std::uint8_t mode, std::uint64_t first, std::uint64_t second,
                                gui::Window& window, EditorContext& cx) {
    open_sheet(editor, template_pages_sheet(editor, cx.weak_entity(), mode, first, second),
               sheet_widths::template_pages, window, cx);
}

gui::AnyElement TemplatePagesSheet::render(gui::Window&, gui::Context<TemplatePagesSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::Catalogue>();
    const gui::WeakEntity<TemplatePagesSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<sheet_controls::TemplatePagesSheetFields> controls(
        self, &TemplatePagesSheet::fields);
    const bool inserting = mode == 1;

    std::vector<gui::AnyElement> rows;
    rows.push_back(
        gui::div()
            .text_size(gui::px(13))
            .text_color(gui_kit::theme_color(app, "muted.foreground"))
            .child_text(std::string(inserting ? t.inpages_insert_note : t.inpages_apply_template_note))
            .into_element());
    const std::array<double, 2> numbers{fields.first, fields.last};
    const widgets::NumberAction changed = [controls](std::size_t index, double value, gui::Window& w,
                                                     gui::App& a) {
        controls.change(w, a, [&](sheet_controls::TemplatePagesSheetFields& f) {
            sheet_controls::template_pages_changed(f, index, value);
        });
    };
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (auto row = widgets::template_pages_row(i, mode, numbers, changed, app))
            rows.push_back(std::move(*row));
    rows.push_back(sheet_menu_row(
        std::string(t.inpages_page_template), "template-pages-template", choice_label(fields),
        [controls, shown = fields](gui::Window&, gui::App&) {
            return sheet_controls::template_pages_menu({}, shown, controls);
        },
        app));

    const SheetClick ok =
        confirm_sheet(self, [](const TemplatePagesSheet& s, gui::App&) -> std::optional<SheetStep> {
            const TemplatePagesInput input{.insert = s.mode == 1,
                                           .choice = s.fields.choice.kind,
                                           .template_id = s.fields.choice.template_id,
                                           .page_count = s.page_count,
                                           .first = s.fields.first,
                                           .second = s.fields.last};
            return [input](Editor& e, gui::Window& w, EditorContext& ecx) {
                apply_template_pages_sheet(e, input, w, ecx);
            };
        });
    return sheet_frame(
        std::string(inserting ? t.win_menu_insert_pages : t.win_menu_apply_template), std::move(rows),
        sheet_buttons(std::string(inserting ? t.inpages_insert : t.objcmd_apply), ok, app), app);
}

}  // namespace quirel_app::editor::sheets
