#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/design/table_controls.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::inspector {
namespace {

using layout::model::AlignKind;
using texts::Catalogue;

// What the group shows of the selected cell; a position without a record is a plain cell.
struct CellLook {
    std::optional<std::uint64_t> fill_swatch;
    AlignKind alignment = AlignKind::Left;
    bool bold = false;
};

CellLook cell_look(const layout::model::Table& table, const CellSelection& cell) {
    CellLook look;
    const auto found = std::ranges::find_if(table.cells, [&](const layout::model::Cell& c) {
        return c.row == cell.row && c.column == cell.column;
    });
    if (found == table.cells.end()) return look;
    if (const auto* solid =
            found->props.fill ? std::get_if<layout::model::Solid>(&*found->props.fill) : nullptr)
        if (const auto* swatch = std::get_if<layout::model::SwatchRef>(&solid->color))
            look.fill_swatch = swatch->id;
    if (!found->paragraphs.empty()) {
        const layout::model::Para& first = found->paragraphs.front();
        if (first.props->align && first.props->align->kind != AlignKind::Justify)
            look.alignment = first.props->align->kind;
        if (!first.runs.empty() && first.runs.front().props->font)
            look.bold = first.runs.front().props->font->weight >= 600;
    }
    return look;
}

struct TableButton {
    const char* id;
    std::string_view Catalogue::*label;
    TableOperation operation;
};

}  // namespace

gui::AnyElement design_table_group(Editor& editor, const CellSelection& cell, gui::Window&,
                                   EditorContext& cx) {
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const auto weak = cx.weak_entity();
    const layout::model::Table* table = selected_table(editor, cell);
    if (!table) return gui::div().into_element();
    const CellAddress address{cell.story, cell.block, {cell.row, cell.column}, cell.corner};
    const CellLook look = cell_look(*table, cell);

    static constexpr std::array<TableButton, 10> buttons = {{
        {"tb-row-above", &Catalogue::dtab_row_above, table_row_above},
        {"tb-row-below", &Catalogue::dtab_row_below, table_row_below},
        {"tb-col-left", &Catalogue::dtab_column_left, table_column_left},
        {"tb-col-right", &Catalogue::dtab_column_right, table_column_right},
        {"tb-del-row", &Catalogue::dtab_delete_row, table_delete_row},
        {"tb-del-col", &Catalogue::dtab_delete_column, table_delete_column},
        {"tb-merge-right", &Catalogue::dtab_join_right, table_join_right},
        {"tb-merge-down", &Catalogue::dtab_join_below, table_join_below},
        {"tb-split", &Catalogue::dtab_split_cell, table_split_cell},
        {"tb-distribute", &Catalogue::dtab_even_columns, table_even_columns},
    }};
    auto grid = gui::div().grid(2).gap(gui::px(4));
    // With a range of cells selected, either join button merges the range.
    for (const TableButton& button : buttons) {
        const bool join = button.operation == table_join_right || button.operation == table_join_below;
        std::move(grid).child(
            widgets::icon_label_button(button.id, std::string(t.*button.label), std::nullopt, app)
                .on_click(join && address.corner ? design::on_merge_cells(weak, address)
                                                 : design::on_table_button(weak, address, button.operation)));
    }

    auto chips = gui::div().flex_row().items_center().flex_wrap().gap(gui::px(4));
    std::move(chips).child(widgets::paint_chip("cell-fill-none", std::nullopt, 20, !look.fill_swatch, app)
                               .on_click(design::on_cell_fill_none(weak, address)));
    if (const doc_format::DocumentState* state = current_step_document(editor))
        for (const ShownSwatch& swatch : shown_swatches(state->layout.swatches))
            std::move(chips).child(
                widgets::swatch_chip(gui::ElementId("cell-fill-" + std::to_string(swatch.id)), swatch.colour,
                                     20, look.fill_swatch == swatch.id, app)
                    .tooltip([name = swatch.name](gui::Window&, gui::App& a) {
                        return widgets::text_tooltip(a, name);
                    })
                    .on_click(design::on_cell_fill_chip(weak, address, swatch.id)));

    auto cell_rows =
        gui::div()
            .flex_col()
            .gap(gui::px(8))
            .child(widgets::labeled_div_row(std::string(t.dtab_cell_colour), std::move(chips), app))
            .child(widgets::labeled_element_row(
                std::string(t.dtab_alignment),
                widgets::option_group<std::uint8_t>(
                    app, widgets::option_items<std::uint8_t>(widgets::OptionSet::design_2),
                    std::to_underlying(look.alignment), options::cell_align_chosen(weak, address),
                    "cell-align", widgets::option_colors(app)),
                app))
            .child(gui_kit::checkbox("cell-bold", look.bold, std::string(t.dtab_bold),
                                     design::cell_bold_toggled(weak, address)));

    widgets::NumField header;
    header.id = "tb-header";
    header.value = static_cast<double>(table->header_rows);
    header.on_change = design::header_rows_changed(weak, address);

    const std::string size = texts::fill_placeholders(
        t.dtab_table_size,
        {{"rows", std::to_string(table->rows.size())}, {"columns", std::to_string(table->columns.size())}});
    return widgets::section_title(std::string(t.dtab_table), app)
        .id("design-table-group")
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(size))
        .child(gui_kit::button("tb-edit")
                   .label(std::string(t.dtab_change_cell_text))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .on_click([weak](gui::Window& window, gui::App& a) {
                       design::on_cell_text_edit(weak)(gui::ClickEvent{}, window, a);
                   })
                   .into_element())
        .child(std::move(grid))
        .child(gui_kit::button("tb-options")
                   .label(std::string(t.win_menu_table_options))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .on_click([weak](gui::Window& window, gui::App& a) {
                       (void)update_editor(weak, window, a,
                                           [](Editor& e, gui::Window& w, EditorContext& ecx) {
                                               on_table_options(e, quirel::TableOptions{}, w, ecx);
                                           });
                   })
                   .into_element())
        .child(std::move(cell_rows))
        .child(widgets::labeled_num_row(std::string(t.dtab_heading_rows), std::move(header), app))
        .into_element();
}

}  // namespace quirel_app::editor::inspector
