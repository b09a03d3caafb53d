#include "quirel_app/editor/sheets/views/auto_styles_view.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/pattern_cache.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "text_engine/lower_case.hpp"
#include "texts/areas/controls.hpp"
#include "texts/areas/sheet_rows.hpp"
#include "texts/areas/text_sheets.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::auto_styles {

namespace model = layout::model;

namespace {

constexpr std::size_t kMostRules = 32;

std::optional<std::string> style_named(std::string_view label,
                                       const std::vector<std::pair<std::string, std::string>>& styles) {
    const std::string wanted = text_engine::lower_case(label);
    for (const auto& [id, name] : styles)
        if (text_engine::lower_case(id) == wanted || text_engine::lower_case(name) == wanted) return id;
    return std::nullopt;
}

std::optional<model::GrepRule> rule_of(std::string_view line,
                                       const std::vector<std::pair<std::string, std::string>>& styles) {
    const std::size_t arrow = line.rfind("=>");
    if (arrow == std::string_view::npos) return std::nullopt;
    std::optional<std::string> style = style_named(ui::trim_unicode_space(line.substr(arrow + 2)), styles);
    if (!style) return std::nullopt;
    std::string pattern = sheets::first_chars(ui::trim_unicode_space(line.substr(0, arrow)), 500);
    if (!model::cached_regex(pattern)) return std::nullopt;
    return model::GrepRule{std::move(pattern), std::move(*style)};
}

}  // namespace

ParsedRules parse_rule_lines(std::string_view text,
                             const std::vector<std::pair<std::string, std::string>>& character_styles) {
    ParsedRules parsed;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = ui::trim_unicode_space(line);
        if (line.empty()) continue;
        std::optional<model::GrepRule> rule = rule_of(line, character_styles);
        if (rule && parsed.rules.size() < kMostRules)
            parsed.rules.push_back(std::move(*rule));
        else
            ++parsed.left_out;
    }
    return parsed;
}

gui::AnyElement auto_styles_sheet_render(AutoStylesSheet& sheet, gui::Window&,
                                         gui::Context<AutoStylesSheet>& cx) {
    gui::App& app = cx.app();
    const auto& controls_texts = texts::current_texts<texts::ControlsTexts>();
    const auto& sheet_rows_texts = texts::current_texts<texts::SheetRowsTexts>();
    const auto& text_sheets_texts = texts::current_texts<texts::TextSheetsTexts>();
    const sheet_controls::SheetFields<AutoStylesSheet> fields(cx.weak_entity());

    std::string nested_label(controls_texts.option_off);
    for (const auto& [id, name] : sheet.character_styles)
        if (sheet.nested_style && id == *sheet.nested_style) nested_label = name;

    std::vector<gui::AnyElement> rows;
    rows.push_back(
        sheets::sheet_note(std::string(text_sheets_texts.textsheets_auto_explain), app).into_element());
    rows.push_back(gui::div()
                       .text_size(gui::px(13))
                       .font_weight(600)
                       .child_text(texts::fill_placeholders(text_sheets_texts.textsheets_auto_style,
                                                            {{"style", sheet.style_name}}))
                       .into_element());
    rows.push_back(widgets::labeled_dropdown_row(
        std::string(text_sheets_texts.textsheets_auto_opening),
        gui_kit::button("auto-nested-style")
            .label(nested_label)
            .dropdown_menu([styles = sheet.character_styles, fields](gui::Window&, gui::App&) {
                AutoStylesSheet offered;
                offered.character_styles = styles;
                return sheet_controls::auto_nested_style_menu({}, offered, fields);
            }),
        app));
    if (sheet.nested_style) {
        const auto& until = widgets::option_set(widgets::OptionSet::auto_styles);
        rows.push_back(widgets::labeled_div_row(
            std::string(text_sheets_texts.textsheets_auto_up_to),
            gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
                app, widgets::option_items<std::uint8_t>(widgets::OptionSet::auto_styles),
                static_cast<std::uint8_t>(sheet.nested_until), options::auto_until_chosen(fields),
                until.prefix, widgets::option_colors(app))),
            app));
        if (sheet.nested_until == model::NestedUntil::Words ||
            sheet.nested_until == model::NestedUntil::Characters) {
            widgets::NumField count;
            count.value = sheet.nested_count;
            count.id = "auto-count";
            count.on_change = fields.number(&sheet_controls::auto_count_changed);
            rows.push_back(widgets::labeled_num_row(std::string(sheet_rows_texts.sheet_row_how_many),
                                                    std::move(count), app));
        }
    }
    rows.push_back(gui::div()
                       .flex_row()
                       .items_center()
                       .gap(gui::px(8))
                       .min_h(gui::px(32))
                       .child(gui::div()
                                  .w(gui::px(88))
                                  .flex_none()
                                  .text_size(gui::px(13))
                                  .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                  .child_text(std::string(text_sheets_texts.textsheets_auto_matching)))
                       // A column, so that the input is stretched to the width it is given.
                       .child(gui::div()
                                  .flex_col()
                                  .grow()
                                  .shrink(1)
                                  .min_w(gui::px(0))
                                  .child(sheet.rules_field().into_element()))
                       .into_element());

    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const AutoStylesSheet& s, gui::App& a) {
        ParsedRules parsed = parse_rule_lines(s.rules_input.read(a).text(), s.character_styles);
        std::optional<model::NestedStyle> nested;
        if (s.nested_style) nested = model::NestedStyle{*s.nested_style, s.nested_until, s.nested_count};
        return std::optional<sheets::SheetStep>([style = s.style, parsed = std::move(parsed), nested](
                                                    Editor& e, gui::Window& w, EditorContext& c) {
            sheets::set_auto_styles(e, style, parsed.rules, nested, parsed.left_out, w, c);
        });
    });
    return sheets::sheet_frame(
        std::string(text_sheets_texts.textsheets_auto_title), std::move(rows),
        sheets::sheet_buttons(std::string(text_sheets_texts.textsheets_apply), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::auto_styles
