#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/entity.hpp"
#include "gui_kit/menu.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/text/align_choice.hpp"

// The paragraph and character style sheets' controls.
namespace quirel_app::editor::sheet_controls {

using OfferedStyle = std::pair<std::string, std::string>;  // id and shown name

// The paragraph style sheet: the style it edits, its settings in points, and what it offers.
struct StyleSheetFields {
    std::string id;
    std::string family;
    double size = 12;
    double leading = 14.4;
    double space_before = 0;
    double space_after = 0;
    double indent_left = 0;
    double indent_first = 0;
    bool bold = false;
    bool italic = false;
    text::AlignChoice align = text::AlignChoice::Left;  // every justified alignment is Justify
    std::uint8_t toc_level = 0;                         // 0 not listed, 1 to 3
    std::optional<std::string> based_on;
    std::optional<std::string> next;
    std::vector<OfferedStyle> styles;
    std::vector<std::string> families;
};

// The character style sheet; no family means the paragraph's, no colour keeps the paragraph's.
struct CharStyleSheetFields {
    std::string id;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool caps = false;
    std::optional<std::string> family;
    double size = 12;
    std::optional<std::uint32_t> colour;
    std::vector<std::pair<std::string, std::uint32_t>> swatches;  // name and id
    std::vector<std::string> families;
};

inline constexpr std::size_t kMostMenuFamilies = 600;
inline constexpr float kStyleFontMenuHeight = 360;
inline constexpr float kCharFamilyMenuHeight = 420;

// The six numeric fields, by id, within -1000 to 1000 (size at least 1, leading at least 0); an id that
// is none of the others lands in the first line indent.
void style_field_changed(StyleSheetFields& fields, std::string_view id, double value);
void style_bold_changed(StyleSheetFields& fields, bool on);
void style_italic_changed(StyleSheetFields& fields, bool on);

void cstyle_bold_changed(CharStyleSheetFields& fields, bool on);
void cstyle_italic_changed(CharStyleSheetFields& fields, bool on);
void cstyle_underline_changed(CharStyleSheetFields& fields, bool on);
void cstyle_strike_changed(CharStyleSheetFields& fields, bool on);
void cstyle_caps_changed(CharStyleSheetFields& fields, bool on);
void cstyle_size_changed(CharStyleSheetFields& fields, double value);
void cstyle_colour_keep_clicked(CharStyleSheetFields& fields);
void cstyle_colour_clicked(CharStyleSheetFields& fields, std::uint32_t swatch);

// The menus, built when they open: each appends its items to `menu` and returns it.
std::vector<gui_kit::MenuItem> style_font_menu(std::vector<gui_kit::MenuItem> menu,
                                               const StyleSheetFields& fields,
                                               const SheetFields<StyleSheetFields>& sheet);
std::vector<gui_kit::MenuItem> char_family_menu(std::vector<gui_kit::MenuItem> menu,
                                                const CharStyleSheetFields& fields,
                                                const SheetFields<CharStyleSheetFields>& sheet);
std::vector<gui_kit::MenuItem> based_on_style_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const StyleSheetFields& fields,
                                                   const SheetFields<StyleSheetFields>& sheet);
std::vector<gui_kit::MenuItem> next_style_menu(std::vector<gui_kit::MenuItem> menu,
                                               const StyleSheetFields& fields,
                                               const SheetFields<StyleSheetFields>& sheet);

// A checkbox row of an option: its click calls `setter` with the new state, then redraws the sheet.
template <typename F>
gui::AnyElement option_row(std::string id, std::string label, bool state, const SheetFields<F>& sheet,
                           void (*setter)(F&, bool)) {
    return gui_kit::checkbox(std::move(id), state, std::move(label), sheet.toggle(setter));
}
inline gui::AnyElement char_style_option_row(std::string id, std::string label, bool state,
                                             const SheetFields<CharStyleSheetFields>& sheet,
                                             void (*setter)(CharStyleSheetFields&, bool)) {
    return option_row(std::move(id), std::move(label), state, sheet, setter);
}

// "style-delete" and "cstyle-delete": the sheet closes, then, after the event, the style is deleted in
// one "Style" step ("basic" stays).
Click delete_style_click(gui::WeakEntity<Editor> editor, std::string style);
Click delete_char_style_click(gui::WeakEntity<Editor> editor, std::string style);

}  // namespace quirel_app::editor::sheet_controls
