#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui_kit/menu.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"

// The baseline grid, automatic styles, paragraph extras, tab stops and new colour sheets' controls.
namespace quirel_app::editor::sheet_controls {

// The baseline grid in points and the unit the sheet shows it in.
struct GridSheetFields {
    double first_line = 0;
    double spacing = 12;
    doc_format::Units unit = doc_format::Units::Millimetres;
};

// In `unit`: the first line within 0 to 10000 pt, the spacing within 1 to 1000 pt.
void grid_start_changed(GridSheetFields& fields, doc_format::Units unit, double value);
void grid_every_changed(GridSheetFields& fields, doc_format::Units unit, double value);

// "auto-nested-style": none turns it off; a style keeps the count and reach set before, else 1 word.
void auto_nested_style_changed(auto_styles::AutoStylesSheet& sheet, const std::optional<std::string>& style);
std::vector<gui_kit::MenuItem> auto_nested_style_menu(
    std::vector<gui_kit::MenuItem> menu, const auto_styles::AutoStylesSheet& sheet,
    const SheetFields<auto_styles::AutoStylesSheet>& fields);
// 1 to 1000 (0 gives 1); nothing without a nested style.
void auto_count_changed(auto_styles::AutoStylesSheet& sheet, double value);

// 1 to 8 letters (0 gives 1); nothing while the drop cap is off (no lines).
void extras_drop_chars_changed(para_extras::ParaExtrasSheet& sheet, double value);
// On takes the first swatch of the choices, else the default colour.
void extras_shading_changed(para_extras::ParaExtrasSheet& sheet, bool on);
// The rule rows: 0 the rule above, 1 the rule below, 2 the border.
void extras_rule_on_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, bool on);
void extras_rule_weight_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, double weight);
void extras_rule_offset_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, double offset);

// The tab stops of the paragraph being edited, at most 32.
struct TabsSheetFields {
    std::vector<layout::model::TabStop> stops;
};

inline constexpr std::size_t kMostTabStops = 32;

// "tab-add": 72 pt past the last stop, or at 72 pt when that would pass 2000 pt or there is none; left
// aligned without a leader. Nothing with 32 stops.
void add_tab_stop(TabsSheetFields& fields);
// Within 0 to 2000 pt; a row past the stops changes nothing.
void tab_pos_changed(TabsSheetFields& fields, std::size_t row, double value);
void tab_remove_clicked(TabsSheetFields& fields, std::size_t row);

// The new colour sheet: the process components in per cent, the spot flag, and whether any was touched.
struct SwatchSheetFields {
    double c = 0;
    double m = 0;
    double y = 0;
    double k = 0;
    bool spot = false;
    bool edited = false;
};

// "swatch-C" … "swatch-K": within 0 to 100; an unknown letter changes nothing.
void swatch_component_changed(SwatchSheetFields& fields, char component, double value);
void swatch_spot_changed(SwatchSheetFields& fields, bool on);

}  // namespace quirel_app::editor::sheet_controls
