#include <cstdint>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/design/para_controls.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/text/align_choice.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/areas/design.hpp"
#include "texts/areas/text_sheets.hpp"
#include "texts/areas/window.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector {
namespace {

namespace model = layout::model;

gui::AnyElement number_row(std::string label, std::string id, float value, ParagraphLength setting,
                           const gui::WeakEntity<Editor>& editor, gui::App& app) {
    widgets::NumField field;
    field.value = static_cast<double>(value);
    field.id = std::move(id);
    field.suffix = "pt";
    field.decimals = 1;
    field.on_change = design::para_field_changed(editor, setting);
    return widgets::labeled_num_row(std::move(label), std::move(field), app);
}

std::string language_label(const std::optional<std::string>& code) {
    if (code)
        for (const design::ParaLanguage& language : design::kParaLanguages)
            if (language.code == *code) return std::string(language.name);
    return std::string(texts::current_texts<texts::DesignTexts>().design_document_language);
}

}  // namespace

std::optional<gui::AnyElement> paragraph_section(Editor& editor, gui::Window&, EditorContext& cx) {
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    if (!attrs) return std::nullopt;
    gui::App& app = cx.app();
    const auto& text_sheets_texts = texts::current_texts<texts::TextSheetsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const auto weak = cx.weak_entity();
    const model::ParaStyle& para = attrs->resolved.format.paragraph;
    const bool advanced = ui::interface_mode(app) != 0;
    const widgets::OptionColors colors = widgets::option_colors(app);

    auto section = widgets::section_title(std::string(text_sheets_texts.textsheets_para_title), app);

    const auto& align = widgets::option_set(widgets::OptionSet::paragraph_1);
    std::move(section).child(widgets::option_group<std::uint8_t>(
        app, widgets::option_items<std::uint8_t>(widgets::OptionSet::paragraph_1),
        std::to_underlying(text::align_choice(para.align)), options::para_align_chosen(weak), align.prefix,
        colors));

    std::move(section)
        .child(number_row(std::string(text_sheets_texts.textsheets_space_before), "para-before",
                          para.space_before, ParagraphLength::SpaceBefore, weak, app))
        .child(number_row(std::string(text_sheets_texts.textsheets_space_after), "para-after",
                          para.space_after, ParagraphLength::SpaceAfter, weak, app))
        .child(number_row(std::string(text_sheets_texts.textsheets_left_indent), "para-left",
                          para.indent_left, ParagraphLength::IndentLeft, weak, app))
        .child(number_row(std::string(text_sheets_texts.textsheets_first_line), "para-first",
                          para.indent_first, ParagraphLength::IndentFirst, weak, app));
    if (advanced)
        std::move(section).child(number_row(std::string(text_sheets_texts.textsheets_right_indent),
                                            "para-right", para.indent_right, ParagraphLength::IndentRight,
                                            weak, app));

    std::move(section)
        .child(gui_kit::checkbox("para-list", attrs->resolved.list.has_value(),
                                 std::string(text_sheets_texts.textsheets_bulleted_list),
                                 design::para_list_toggled(weak)))
        .child(gui_kit::checkbox("para-hyphenate", para.hyphenation.enabled,
                                 std::string(text_sheets_texts.textsheets_hyphenate),
                                 design::para_hyphenate_toggled(weak)));

    std::move(section).child(widgets::labeled_dropdown_row(
        std::string(text_sheets_texts.textsheets_language),
        gui_kit::button("para-language")
            .label(language_label(attrs->character.language))
            .tooltip(std::string(text_sheets_texts.textsheets_language_tip))
            .dropdown_menu([weak](gui::Window&, gui::App&) { return design::para_language_menu(weak); }),
        app));

    const std::uint8_t drop_lines = para.drop_cap ? para.drop_cap->lines : 0;
    const std::uint8_t drop_chars = para.drop_cap ? para.drop_cap->chars : 1;
    const auto& drop = widgets::option_set(widgets::OptionSet::paragraph_2);
    std::move(section).child(widgets::labeled_div_row(
        std::string(text_sheets_texts.textsheets_drop_cap),
        gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::paragraph_2), drop_lines,
            options::para_drop_chosen(weak, drop_chars), drop.prefix, colors)),
        app));

    if (!advanced) return std::move(section).into_element();

    std::move(section)
        .child(gui::div()
                   .id("para-grid-row")
                   .tooltip([tip = std::string(text_sheets_texts.textsheets_grid_tip)](
                                gui::Window&, gui::App& a) { return widgets::text_tooltip(a, tip); })
                   .child(gui_kit::checkbox("para-grid", para.grid,
                                            std::string(text_sheets_texts.textsheets_grid),
                                            design::para_grid_toggled(weak))))
        .child(gui_kit::checkbox("para-keep", para.keep.with_next != 0,
                                 std::string(text_sheets_texts.textsheets_keep),
                                 design::para_keep_toggled(weak)));

    const auto select = [](design::Select body) {
        return [body = std::move(body)](gui::Window& w, gui::App& a) { body(w, a); };
    };
    std::move(section).child(gui::div()
                                 .flex_row()
                                 .flex_wrap()
                                 .gap(gui::px(8))
                                 .child(gui_kit::button("para-tabs")
                                            .label(std::string(window_texts.win_menu_tab_stops))
                                            .on_click(select(design::para_tabs_clicked(weak))))
                                 .child(gui_kit::button("para-extras")
                                            .label(std::string(window_texts.win_menu_para_extras))
                                            .on_click(select(design::para_extras_clicked(weak)))));
    return std::move(section).into_element();
}

}  // namespace quirel_app::editor::inspector
