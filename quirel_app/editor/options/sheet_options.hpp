#pragma once

#include <cstddef>
#include <cstdint>

#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheet_controls/table_controls.hpp"
#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"

// The click closures of the option rows on sheets: each sets the sheet's field and redraws it; a
// released sheet does nothing. The sheet applies its fields when confirmed.
namespace quirel_app::editor::options {

using SheetOptionClick = widgets::OptionListener<std::uint8_t>;
template <typename F>
using Fields = sheet_controls::SheetFields<F>;

SheetOptionClick new_units_chosen(Fields<sheet_controls::NewSheetFields> sheet);
SheetOptionClick section_style_chosen(Fields<sheet_controls::SectionSheetFields> sheet);
SheetOptionClick xref_format_chosen(Fields<sheet_controls::CrossRefSheetFields> sheet);
// Stop n: 0 left, 1 centre, 2 right, 3 decimal on the interface's decimal separator.
SheetOptionClick tab_align_chosen(Fields<sheet_controls::TabsSheetFields> sheet, std::size_t n);
// Stop n: 0 none, 1 dots, 2 a line.
SheetOptionClick tab_leader_chosen(Fields<sheet_controls::TabsSheetFields> sheet, std::size_t n);
// Nothing while no opening style is set.
SheetOptionClick auto_until_chosen(Fields<auto_styles::AutoStylesSheet> sheet);
// 0 turns the drop cap off; turning it on starts with one letter.
SheetOptionClick extras_drop_lines_chosen(Fields<para_extras::ParaExtrasSheet> sheet);
// "style-align" and "style-toc" of the paragraph style sheet.
SheetOptionClick style_align_chosen(Fields<sheet_controls::StyleSheetFields> sheet);
SheetOptionClick style_toc_chosen(Fields<sheet_controls::StyleSheetFields> sheet);
// "toc-level-{n}": the contents level of style row n (0 not listed); a row past the list changes nothing.
SheetOptionClick toc_level_chosen(Fields<std::vector<widgets::TocEntry>> sheet, std::size_t n);

// The glyph sheet's character set.
using GlyphSheetFields = glyphs::GlyphSheetFields;
SheetOptionClick glyph_set_chosen(Fields<GlyphSheetFields> sheet);

// "export-range": 0 all, 1 this page, 2 from, to; "export-dpi": pixels per inch.
SheetOptionClick export_range_chosen(Fields<sheet_controls::ExportOptions> sheet);
widgets::OptionListener<std::uint32_t> export_dpi_chosen(Fields<sheet_controls::ExportOptions> sheet);
// The chosen plate, whose separation preview then renders.
SheetOptionClick ink_plate_chosen(gui::WeakEntity<ink_plates::InkSheet> sheet);

// The table options sheet's colour rows.
enum class TableColour : std::uint8_t { HeaderFill, Alternate, Line, Text, HeaderText };
using SwatchOptionClick = widgets::OptionListener<std::uint64_t>;
// "{}-none" and a swatch segment.
sheet_controls::Click to_colour_none_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet,
                                            TableColour kind);
SwatchOptionClick to_colour_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet, TableColour kind);
// Named after their rows.
SwatchOptionClick to_header_fill_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet);
SwatchOptionClick to_alternate_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet);
SwatchOptionClick to_line_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet);
SwatchOptionClick to_text_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet);
SwatchOptionClick to_header_text_chosen(Fields<sheet_controls::TableOptionsSheetFields> sheet);

// The stored forms of a tab stop's alignment and leader.
layout::model::TabAlign tab_align_of(std::uint8_t value);
std::optional<char32_t> tab_leader_of(std::uint8_t value);

}  // namespace quirel_app::editor::options
