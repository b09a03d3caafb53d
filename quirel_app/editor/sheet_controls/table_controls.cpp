#include "quirel_app/editor/sheet_controls/table_controls.hpp"

#include <algorithm>
#include <cstdint>

#include "layout/compose/story_queries.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

double whole(double value, double low, double high) {
    return limit(round_half_away(value), low, high);
}

std::uint64_t row_count(double value) {
    return static_cast<std::uint64_t>(whole(value, 0.0, 20.0));
}

}  // namespace

void table_rows_changed(TableSheetFields& fields, double value) {
    fields.rows = whole(value, 1.0, 500.0);
}

void table_cols_changed(TableSheetFields& fields, double value) {
    fields.columns = whole(value, 1.0, 50.0);
}

void table_header_changed(TableSheetFields& fields, double value) {
    fields.heading_rows = whole(value, 0.0, 10.0);
}

void to_header_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.heading_rows = row_count(value);
}

void to_footer_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.closing_rows = row_count(value);
}

void to_col_width_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.column_width = value;
}

void to_row_height_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.row_height = value;
}

void to_new_style_changed(TableOptionsSheetFields& fields, bool on) {
    fields.values.new_style = on;
}

void to_inset_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.inset = value;
}

void to_line_width_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.line_width = value;
}

void to_border_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.border = value;
}

void to_text_size_changed(TableOptionsSheetFields& fields, double value) {
    fields.values.text_size = static_cast<float>(value);
}

std::optional<std::string> to_style_chosen(TableOptionsSheetFields& fields, const std::string& style) {
    const auto& styles = fields.table_styles;
    if (std::none_of(styles.begin(), styles.end(),
                     [&](const layout::model::TableStyle& s) { return s.id == style; }))
        return std::nullopt;
    extras::TableOptionsRequest& v = fields.values;
    const layout::compose::TableCellFormat format =
        layout::compose::table_cell_format(styles, fields.table, style, v.row, v.column);
    // The look comes from the style; the table's place, the current cell, the row counts and the cell's
    // width and height stay as the sheet has them.
    extras::TableOptionsRequest reloaded;
    reloaded.story = v.story;
    reloaded.block = v.block;
    reloaded.row = v.row;
    reloaded.column = v.column;
    reloaded.heading_rows = v.heading_rows;
    reloaded.closing_rows = v.closing_rows;
    reloaded.column_width = v.column_width;
    reloaded.row_height = v.row_height;
    reloaded.style = format.style_id;
    reloaded.style_name = format.style_name;
    reloaded.heading_fill = format.header_fill_swatch;
    reloaded.alternate_fill = format.alternate_fill_swatch;
    reloaded.line_colour = format.body_stroke_swatch;
    reloaded.inset = format.inset;
    reloaded.line_width = format.stroke_weight;
    reloaded.border = format.border;
    v = std::move(reloaded);
    return format.style_name;
}

std::vector<gui_kit::MenuItem> table_style_menu(std::vector<gui_kit::MenuItem> menu,
                                                const TableOptionsSheetFields& fields,
                                                const SheetFields<TableOptionsSheetFields>& sheet) {
    for (const auto& [name, label] : fields.offered) {
        gui_kit::MenuItem item;
        item.label = label;
        item.on_select = [sheet, name](gui::Window& window, gui::App& app) {
            sheet.change(window, app, [&](TableOptionsSheetFields& f) {
                const std::optional<std::string> shown = to_style_chosen(f, name);
                if (!shown || !f.style_name_input) return;
                f.style_name_input.update(app,
                                          [&](gui_kit::InputState& input, auto&) { input.set_text(*shown); });
            });
        };
        menu.push_back(std::move(item));
    }
    return menu;
}

}  // namespace quirel_app::editor::sheet_controls
