#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"

#include <cstdint>

#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "texts/areas/controls.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

// The whole number within the field's type (0 to `widest`), then 0 counting as 1 and at most `most`.
double count_of(double value, double widest, double most) {
    const double n = limit(round_half_away(value), 0.0, widest);
    return n == 0 ? 1 : std::min(n, most);
}

template <typename Set>
void on_rules(para_extras::ParaExtrasSheet& sheet, Set set) {
    document::ExtrasEntries entries{sheet.rule_above, sheet.rule_below, sheet.border};
    set(entries);
    sheet.rule_above = entries[0];
    sheet.rule_below = entries[1];
    sheet.border = entries[2];
}

}  // namespace

void grid_start_changed(GridSheetFields& fields, doc_format::Units unit, double value) {
    fields.first_line = limit(value * points_per_unit(unit), 0.0, 10000.0);
}

void grid_every_changed(GridSheetFields& fields, doc_format::Units unit, double value) {
    fields.spacing = limit(value * points_per_unit(unit), 1.0, 1000.0);
}

void auto_nested_style_changed(auto_styles::AutoStylesSheet& sheet, const std::optional<std::string>& style) {
    if (style && !sheet.nested_style) {
        sheet.nested_count = 1;
        sheet.nested_until = layout::model::NestedUntil::Words;
    }
    sheet.nested_style = style;
}

std::vector<gui_kit::MenuItem> auto_nested_style_menu(
    std::vector<gui_kit::MenuItem> menu, const auto_styles::AutoStylesSheet& sheet,
    const SheetFields<auto_styles::AutoStylesSheet>& fields) {
    const auto& texts = texts::current_texts<texts::ControlsTexts>();
    menu.push_back(
        fields.item(std::string(texts.option_off), std::optional<std::string>(), auto_nested_style_changed));
    for (const auto& [id, name] : sheet.character_styles)
        menu.push_back(fields.item(name, std::optional(id), auto_nested_style_changed));
    return menu;
}

void auto_count_changed(auto_styles::AutoStylesSheet& sheet, double value) {
    if (!sheet.nested_style) return;
    sheet.nested_count = static_cast<std::uint16_t>(count_of(value, 65535, 1000));
}

void extras_drop_chars_changed(para_extras::ParaExtrasSheet& sheet, double value) {
    if (sheet.drop_lines == 0) return;
    sheet.drop_letters = static_cast<std::uint8_t>(count_of(value, 255, 8));
}

void extras_shading_changed(para_extras::ParaExtrasSheet& sheet, bool on) {
    if (!on || sheet.palette.empty()) {
        sheet.shading.reset();
        return;
    }
    sheet.shading = sheet.palette[sheet.palette.size() >= 2 ? 1 : 0].colour;
}

void extras_rule_on_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, bool on) {
    on_rules(sheet, [&](document::ExtrasEntries& e) { document::set_extras_on(e, rule, on); });
}

void extras_rule_weight_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, double weight) {
    on_rules(sheet, [&](document::ExtrasEntries& e) { document::set_extras_weight(e, rule, weight); });
}

void extras_rule_offset_changed(para_extras::ParaExtrasSheet& sheet, std::size_t rule, double offset) {
    on_rules(sheet, [&](document::ExtrasEntries& e) { document::set_extras_offset(e, rule, offset); });
}

void add_tab_stop(TabsSheetFields& fields) {
    if (fields.stops.size() >= kMostTabStops) return;
    float position = 72;
    if (!fields.stops.empty() && fields.stops.back().position + 72 <= 2000)
        position = fields.stops.back().position + 72;
    fields.stops.push_back({position, {}, std::nullopt});
}

void tab_pos_changed(TabsSheetFields& fields, std::size_t row, double value) {
    if (row >= fields.stops.size()) return;
    fields.stops[row].position = std::min(std::max(static_cast<float>(value), 0.0f), 2000.0f);
}

void tab_remove_clicked(TabsSheetFields& fields, std::size_t row) {
    if (row >= fields.stops.size()) return;
    fields.stops.erase(fields.stops.begin() + static_cast<std::ptrdiff_t>(row));
}

void swatch_component_changed(SwatchSheetFields& fields, char component, double value) {
    double* target = component == 'C'   ? &fields.c
                     : component == 'M' ? &fields.m
                     : component == 'Y' ? &fields.y
                     : component == 'K' ? &fields.k
                                        : nullptr;
    if (!target) return;
    *target = limit(value, 0.0, 100.0);
    fields.edited = true;
}

void swatch_spot_changed(SwatchSheetFields& fields, bool on) {
    fields.spot = on;
    fields.edited = true;
}

}  // namespace quirel_app::editor::sheet_controls
