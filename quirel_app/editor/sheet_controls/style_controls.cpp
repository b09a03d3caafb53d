#include "quirel_app/editor/sheet_controls/style_controls.hpp"

#include <algorithm>
#include <array>

#include "quirel_app/editor/sheets/style_edits.hpp"
#include "texts/areas/sheet_controls.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

const texts::SheetControlsTexts& catalogue() {
    return texts::current_texts<texts::SheetControlsTexts>();
}

// At most 600 families, each written as a `Value`.
template <typename Value, typename F, typename Write>
void append_families(std::vector<gui_kit::MenuItem>& menu, const std::vector<std::string>& families,
                     const SheetFields<F>& sheet, Write write) {
    const std::size_t shown = std::min(families.size(), kMostMenuFamilies);
    for (std::size_t i = 0; i < shown; ++i)
        menu.push_back(sheet.item(families[i], Value(families[i]), write));
}

std::vector<gui_kit::MenuItem> style_items(std::vector<gui_kit::MenuItem> menu, std::string_view first,
                                           const StyleSheetFields& fields,
                                           const SheetFields<StyleSheetFields>& sheet,
                                           std::optional<std::string> StyleSheetFields::*field) {
    // A style cannot be its own base; it may be its own next style.
    const bool base = field == &StyleSheetFields::based_on;
    const auto write = [field, base](StyleSheetFields& f, const std::optional<std::string>& id) {
        if (!(base && id == f.id)) f.*field = id;
    };
    menu.push_back(sheet.item(std::string(first), std::optional<std::string>(), write));
    for (const auto& [id, name] : fields.styles) menu.push_back(sheet.item(name, std::optional(id), write));
    return menu;
}

}  // namespace

void style_field_changed(StyleSheetFields& fields, std::string_view id, double value) {
    const double v = limit(value, -1000.0, 1000.0);
    const std::array<std::pair<std::string_view, double*>, 3> plain{{
        {"style-before", &fields.space_before},
        {"style-after", &fields.space_after},
        {"style-indent", &fields.indent_left},
    }};
    if (id == "style-size") {
        fields.size = std::max(v, 1.0);
        return;
    }
    if (id == "style-leading") {
        fields.leading = std::max(v, 0.0);
        return;
    }
    for (const auto& [name, field] : plain) {
        if (name == id) {
            *field = v;
            return;
        }
    }
    fields.indent_first = v;
}

void style_bold_changed(StyleSheetFields& fields, bool on) {
    fields.bold = on;
}

void style_italic_changed(StyleSheetFields& fields, bool on) {
    fields.italic = on;
}

void cstyle_bold_changed(CharStyleSheetFields& fields, bool on) {
    fields.bold = on;
}

void cstyle_italic_changed(CharStyleSheetFields& fields, bool on) {
    fields.italic = on;
}

void cstyle_underline_changed(CharStyleSheetFields& fields, bool on) {
    fields.underline = on;
}

void cstyle_strike_changed(CharStyleSheetFields& fields, bool on) {
    fields.strike = on;
}

void cstyle_caps_changed(CharStyleSheetFields& fields, bool on) {
    fields.caps = on;
}

void cstyle_size_changed(CharStyleSheetFields& fields, double value) {
    fields.size = std::max(value, 0.0);
}

void cstyle_colour_keep_clicked(CharStyleSheetFields& fields) {
    fields.colour.reset();
}

void cstyle_colour_clicked(CharStyleSheetFields& fields, std::uint32_t swatch) {
    fields.colour = swatch;
}

std::vector<gui_kit::MenuItem> style_font_menu(std::vector<gui_kit::MenuItem> menu,
                                               const StyleSheetFields& fields,
                                               const SheetFields<StyleSheetFields>& sheet) {
    append_families<std::string>(menu, fields.families, sheet,
                                 [](StyleSheetFields& f, const std::string& family) { f.family = family; });
    return menu;
}

std::vector<gui_kit::MenuItem> char_family_menu(std::vector<gui_kit::MenuItem> menu,
                                                const CharStyleSheetFields& fields,
                                                const SheetFields<CharStyleSheetFields>& sheet) {
    const auto write = [](CharStyleSheetFields& f, const std::optional<std::string>& family) {
        f.family = family;
    };
    menu.push_back(
        sheet.item(std::string(catalogue().sheet_menu_as_paragraph), std::optional<std::string>(), write));
    append_families<std::optional<std::string>>(menu, fields.families, sheet, write);
    return menu;
}

std::vector<gui_kit::MenuItem> based_on_style_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const StyleSheetFields& fields,
                                                   const SheetFields<StyleSheetFields>& sheet) {
    return style_items(std::move(menu), catalogue().sheet_menu_nothing, fields, sheet,
                       &StyleSheetFields::based_on);
}

std::vector<gui_kit::MenuItem> next_style_menu(std::vector<gui_kit::MenuItem> menu,
                                               const StyleSheetFields& fields,
                                               const SheetFields<StyleSheetFields>& sheet) {
    return style_items(std::move(menu), catalogue().sheet_menu_same_style, fields, sheet,
                       &StyleSheetFields::next);
}

Click delete_style_click(gui::WeakEntity<Editor> editor, std::string style) {
    return close_sheet_then(std::move(editor),
                            [style = std::move(style)](Editor& e, gui::Window& w, EditorContext& cx) {
                                sheets::apply_delete_para_style(e, style, w, cx);
                            });
}

Click delete_char_style_click(gui::WeakEntity<Editor> editor, std::string style) {
    return close_sheet_then(std::move(editor),
                            [style = std::move(style)](Editor& e, gui::Window& w, EditorContext& cx) {
                                sheets::apply_delete_char_style(e, style, w, cx);
                            });
}

}  // namespace quirel_app::editor::sheet_controls
