#include "quirel_app/editor/sheets/views/char_style_sheet_view.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/saving/font_families.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/sheets/views/style_sheet_parts.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

namespace model = layout::model;

namespace {

using sheet_controls::CharStyleSheetFields;

std::string free_char_style_id(const model::StyleList<model::CharacterStyle>& styles) {
    for (std::size_t n = 1;; ++n) {
        std::string id = "char-" + std::to_string(n);
        if (std::none_of(styles.begin(), styles.end(),
                         [&](const model::CharacterStyle& s) { return s.id == id; }))
            return id;
    }
}

void open_on_style(CharStyleSheetFields& fields, const model::CharProps& props) {
    if (props.font) {
        fields.family = props.font->family;
        fields.bold = props.font->weight >= 600;
        fields.italic = props.font->italic;
    }
    fields.size = props.size.value_or(0);
    fields.underline = props.underline == true;
    fields.strike = props.strikethrough == true;
    fields.caps = props.caps == model::Caps::AllCaps;
    if (props.paint && *props.paint != 0) fields.colour = *props.paint;
}

gui::AnyElement colour_chips(const CharStyleSheet& sheet,
                             const sheet_controls::SheetFields<CharStyleSheetFields>& controls,
                             gui::App& app) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    auto tip = [](std::string text) {
        return [text = std::move(text)](gui::Window&, gui::App& a) { return widgets::text_tooltip(a, text); };
    };
    auto click = [](sheet_controls::Click c) {
        return [c = std::move(c)](const gui::ClickEvent&, gui::Window& w, gui::App& a) { c(w, a); };
    };
    auto chips = gui::div().flex_row().flex_wrap().gap(gui::px(4));
    std::move(chips).child(
        widgets::paint_chip("cstyle-colour-keep", std::nullopt, 20, !sheet.fields.colour, app)
            .tooltip(tip(std::string(t.sheet_menu_as_paragraph)))
            .on_click(click(controls.click(&sheet_controls::cstyle_colour_keep_clicked))));
    for (const ColourChoice& choice : sheet.swatch_choices) {
        const auto key = static_cast<std::uint32_t>(choice.key);
        std::move(chips).child(
            widgets::swatch_chip(gui::ElementId("cstyle-colour-" + std::to_string(key)),
                                 gui::hsla(choice.hue, choice.saturation, choice.lightness, choice.alpha), 20,
                                 sheet.fields.colour == key, app)
                .tooltip(tip(choice.name))
                .on_click(click(controls.click(
                    [key](CharStyleSheetFields& f) { sheet_controls::cstyle_colour_clicked(f, key); }))));
    }
    return widgets::labeled_div_row(std::string(t.dtab_colour), std::move(chips), app);
}

}  // namespace

CharStyleSheet char_style_sheet(const model::Document& document, std::optional<std::string> style,
                                std::string& name) {
    const auto& styles = document.styles.sheet.character_styles;
    CharStyleSheet sheet;
    sheet.swatch_choices = swatch_colour_choices_shifted(document.swatches);
    sheet.base_family = document.styles.sheet.base_character.font.family;
    sheet.fields.size = 0;
    const auto found = style ? std::find_if(styles.begin(), styles.end(),
                                            [&](const model::CharacterStyle& s) { return s.id == *style; })
                             : styles.end();
    if (found == styles.end()) {
        sheet.fields.id = free_char_style_id(styles);
        name =
            texts::fill_placeholders(texts::current_texts<texts::Catalogue>().stylesheet_new_char_style_name,
                                     {{"n", std::to_string(styles.size() + 1)}});
        return sheet;
    }
    sheet.is_new = false;
    sheet.fields.id = found->id;
    name = found->name;
    open_on_style(sheet.fields, found->props);
    return sheet;
}

SaveCharStyle char_style_request(const CharStyleSheet& sheet, std::string_view typed_name) {
    const CharStyleSheetFields& f = sheet.fields;
    return {.id = f.id,
            .name = first_chars(ui::trim_unicode_space(typed_name), 200),
            .settings = {.family = f.family,
                         .base_family = sheet.base_family,
                         .size = static_cast<float>(f.size),
                         .paint = f.colour,
                         .bold = f.bold,
                         .italic = f.italic,
                         .underline = f.underline,
                         .strikethrough = f.strike,
                         .capitals = f.caps}};
}

void open_char_style_window(Editor& editor, std::optional<std::string> style, gui::Window& window,
                            EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    std::string name;
    CharStyleSheet sheet = char_style_sheet(state->layout, std::move(style), name);
    sheet.editor = cx.weak_entity();
    sheet.name_input = new_text_input(cx.app(), false, std::move(name));
    sheet.fields.families = *font_family_names(editor);
    open_sheet(editor, std::move(sheet), sheet_widths::char_style, window, cx);
}

gui::AnyElement CharStyleSheet::render(gui::Window&, gui::Context<CharStyleSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::Catalogue>();
    const gui::WeakEntity<CharStyleSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<CharStyleSheetFields> controls(self, &CharStyleSheet::fields);

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(t.inspobj_name),
                                              gui_kit::TextInput("cstyle-name", name_input), app));
    rows.push_back(widgets::labeled_dropdown_row(
        std::string(t.stylesheet_font),
        gui_kit::Button("cstyle-family")
            .label(fields.family.value_or(std::string(t.sheet_menu_as_paragraph)))
            .menu_options({.max_height = sheet_controls::kCharFamilyMenuHeight})
            .dropdown_menu([controls, shown = fields](gui::Window&, gui::App&) {
                return sheet_controls::char_family_menu({}, shown, controls);
            }),
        app));
    widgets::NumField size;
    size.id = "cstyle-size";
    size.value = fields.size;
    size.decimals = 1;
    size.suffix = "pt";
    size.on_change = controls.number(&sheet_controls::cstyle_size_changed);
    rows.push_back(widgets::labeled_num_row(std::string(t.dtab_size), std::move(size), app));
    rows.push_back(
        gui::div()
            .flex_row()
            .flex_wrap()
            .gap_x(gui::px(12))
            .child(sheet_controls::char_style_option_row("cstyle-bold", std::string(t.win_menu_bold),
                                                         fields.bold, controls,
                                                         sheet_controls::cstyle_bold_changed))
            .child(sheet_controls::char_style_option_row("cstyle-italic", std::string(t.win_menu_italic),
                                                         fields.italic, controls,
                                                         sheet_controls::cstyle_italic_changed))
            .child(sheet_controls::char_style_option_row("cstyle-underline",
                                                         std::string(t.win_menu_underline), fields.underline,
                                                         controls, sheet_controls::cstyle_underline_changed))
            .child(sheet_controls::char_style_option_row("cstyle-strike", std::string(t.dtab_strike),
                                                         fields.strike, controls,
                                                         sheet_controls::cstyle_strike_changed))
            .child(sheet_controls::char_style_option_row("cstyle-caps", std::string(t.dtab_caps), fields.caps,
                                                         controls, sheet_controls::cstyle_caps_changed))
            .into_element());
    rows.push_back(colour_chips(*this, controls, app));
    rows.push_back(sheet_note(std::string(t.stylesheet_char_note), app).into_element());

    const SheetClick apply =
        confirm_sheet(self, [](const CharStyleSheet& s, gui::App& a) -> std::optional<SheetStep> {
            return [request = char_style_request(s, s.name_input.read(a).text())](Editor& e, gui::Window& w,
                                                                                  EditorContext& ecx) {
                apply_save_char_style(e, request, w, ecx);
            };
        });
    return sheet_frame(
        std::string(is_new ? t.instyles_new_char_style : t.instyles_char_style), std::move(rows),
        delete_and_sheet_buttons(gui_kit::Button("cstyle-delete")
                                     .label(std::string(t.stylesheet_delete_style))
                                     .on_click(sheet_controls::delete_char_style_click(editor, fields.id)),
                                 std::string(t.objcmd_apply), apply, app),
        app);
}

}  // namespace quirel_app::editor::sheets
