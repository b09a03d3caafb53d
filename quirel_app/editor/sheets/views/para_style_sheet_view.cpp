#include "quirel_app/editor/sheets/views/para_style_sheet_view.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/saving/font_families.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/views/style_sheet_parts.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

namespace {

using sheet_controls::StyleSheetFields;
using texts::Catalogue;

struct NumberRow {
    const char* id;
    std::string_view Catalogue::*label;
    double StyleSheetFields::*field;
};

constexpr std::array<NumberRow, 6> number_rows{{
    {"style-size", &Catalogue::dtab_size, &StyleSheetFields::size},
    {"style-leading", &Catalogue::dtab_line_spacing, &StyleSheetFields::leading},
    {"style-before", &Catalogue::textsheets_space_before, &StyleSheetFields::space_before},
    {"style-after", &Catalogue::textsheets_space_after, &StyleSheetFields::space_after},
    {"style-indent", &Catalogue::textsheets_left_indent, &StyleSheetFields::indent_left},
    {"style-first", &Catalogue::textsheets_first_line, &StyleSheetFields::indent_first},
}};

// Every paragraph style of the editor's current document, by shown name.
std::vector<sheet_controls::OfferedStyle> offered_styles(const gui::WeakEntity<Editor>& editor,
                                                         gui::App& app) {
    std::vector<sheet_controls::OfferedStyle> offered;
    const auto entity = editor.upgrade();
    if (!entity) return offered;
    const doc_format::DocumentState* state = current_step_document(entity->read(app));
    if (!state) return offered;
    for (const auto& style : state->layout.styles.sheet.paragraph_styles)
        offered.emplace_back(style.id, style_display_name(style.id, style.name));
    return offered;
}

std::string offered_name(const StyleSheetFields& fields, const std::optional<std::string>& id,
                         std::string_view otherwise) {
    if (id)
        for (const auto& [offered, name] : fields.styles)
            if (offered == *id) return name;
    return std::string(otherwise);
}

gui::AnyElement segments(std::string label, widgets::OptionSet set, std::uint8_t current,
                         options::SheetOptionClick chosen, gui::App& app) {
    return widgets::labeled_div_row(
        std::move(label),
        gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(set), current, std::move(chosen),
            widgets::option_set(set).prefix, widgets::option_colors(app))),
        app);
}

}  // namespace

StyleSheet para_style_sheet(const SaveParaStyle& seed) {
    StyleSheet sheet;
    StyleSheetFields& f = sheet.fields;
    f.id = seed.id;
    f.family = seed.family;
    f.size = seed.size;
    f.leading = seed.leading;
    f.space_before = seed.space_before;
    f.space_after = seed.space_after;
    f.indent_left = seed.indent_left;
    f.indent_first = seed.indent_first;
    f.bold = seed.bold;
    f.italic = seed.italic;
    f.align = std::min(seed.alignment, text::AlignChoice::Justify);
    f.toc_level = seed.contents ? std::min<std::uint8_t>(seed.contents_level, 3) : 0;
    f.based_on = seed.based_on;
    f.next = seed.next;
    sheet.opening_toc_level = f.toc_level;
    return sheet;
}

SaveParaStyle para_style_request(const StyleSheet& sheet, std::string_view typed_name) {
    const StyleSheetFields& f = sheet.fields;
    return {.id = f.id,
            .name = std::string(ui::trim_unicode_space(typed_name)),
            .based_on = f.based_on,
            .next = f.next,
            .size = static_cast<float>(f.size),
            .leading = static_cast<float>(f.leading),
            .space_before = static_cast<float>(f.space_before),
            .space_after = static_cast<float>(f.space_after),
            .indent_left = static_cast<float>(f.indent_left),
            .indent_first = static_cast<float>(f.indent_first),
            .family = f.family,
            .bold = f.bold,
            .italic = f.italic,
            .alignment = f.align,
            .contents = f.toc_level != sheet.opening_toc_level,
            .contents_level = f.toc_level};
}

void open_para_style_window(Editor& editor, SaveParaStyle seed, gui::Window& window, EditorContext& cx) {
    StyleSheet sheet = para_style_sheet(seed);
    sheet.editor = cx.weak_entity();
    sheet.name_input = new_text_input(cx.app(), false, std::move(seed.name));
    sheet.fields.families = *font_family_names(editor);
    open_sheet(editor, std::move(sheet), sheet_widths::paragraph_style, window, cx);
}

gui::AnyElement StyleSheet::render(gui::Window&, gui::Context<StyleSheet>& cx) {
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const gui::WeakEntity<StyleSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<StyleSheetFields> controls(self, &StyleSheet::fields);
    StyleSheetFields shown = fields;
    shown.styles = offered_styles(editor, app);

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(t.inspobj_name),
                                              gui_kit::TextInput("style-name", name_input), app));
    rows.push_back(
        widgets::labeled_dropdown_row(std::string(t.stylesheet_font),
                                      gui_kit::Button("style-font")
                                          .label(fields.family)
                                          .menu_options({.max_height = sheet_controls::kStyleFontMenuHeight})
                                          .dropdown_menu([controls, shown](gui::Window&, gui::App&) {
                                              return sheet_controls::style_font_menu({}, shown, controls);
                                          }),
                                      app));
    rows.push_back(
        gui::div()
            .flex_row()
            .gap(gui::px(12))
            .child(sheet_controls::option_row("style-bold", std::string(t.win_menu_bold), fields.bold,
                                              controls, sheet_controls::style_bold_changed))
            .child(sheet_controls::option_row("style-italic", std::string(t.win_menu_italic), fields.italic,
                                              controls, sheet_controls::style_italic_changed))
            .into_element());
    auto grid = gui::div().grid(2).gap(gui::px(8));
    for (const NumberRow& row : number_rows) {
        widgets::NumField field;
        field.id = row.id;
        field.value = fields.*row.field;
        field.decimals = 1;
        field.suffix = "pt";
        field.on_change = controls.number([id = std::string(row.id)](StyleSheetFields& f, double v) {
            sheet_controls::style_field_changed(f, id, v);
        });
        std::move(grid).child(widgets::labeled_num_row(std::string(t.*row.label), std::move(field), app));
    }
    rows.push_back(std::move(grid).into_element());
    rows.push_back(segments(std::string(t.dtab_alignment), widgets::OptionSet::style_1,
                            std::to_underlying(fields.align), options::style_align_chosen(controls), app));
    rows.push_back(sheet_menu_row(
        std::string(t.stylesheet_based_on), "style-based",
        offered_name(shown, fields.based_on, t.sheet_menu_nothing),
        [controls, shown](gui::Window&, gui::App&) {
            return sheet_controls::based_on_style_menu({}, shown, controls);
        },
        app));
    rows.push_back(sheet_menu_row(
        std::string(t.stylesheet_next_paragraph), "style-next",
        offered_name(shown, fields.next, t.sheet_menu_same_style),
        [controls, shown](gui::Window&, gui::App&) {
            return sheet_controls::next_style_menu({}, shown, controls);
        },
        app));
    rows.push_back(segments(std::string(t.stylesheet_in_contents), widgets::OptionSet::style_2,
                            fields.toc_level, options::style_toc_chosen(controls), app));
    rows.push_back(sheet_note(std::string(t.stylesheet_para_note), app).into_element());

    const SheetClick apply =
        confirm_sheet(self, [](const StyleSheet& s, gui::App& a) -> std::optional<SheetStep> {
            return [request = para_style_request(s, s.name_input.read(a).text())](Editor& e, gui::Window& w,
                                                                                  EditorContext& ecx) {
                apply_save_para_style(e, request, w, ecx);
            };
        });
    return sheet_frame(
        std::string(t.instyles_change_style), std::move(rows),
        delete_and_sheet_buttons(gui_kit::Button("style-delete")
                                     .label(std::string(t.stylesheet_delete_style))
                                     .style(gui_kit::ButtonStyle::Danger)
                                     .on_click(sheet_controls::delete_style_click(editor, fields.id)),
                                 std::string(t.objcmd_apply), apply, app),
        app);
}

}  // namespace quirel_app::editor::sheets
