#include <array>
#include <memory>
#include <utility>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/sheet_controls/table_options_sheet.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/colour_choices.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/table_options.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::extras {
namespace {

using sheet_controls::SheetFields;
using sheet_controls::TableOptionsSheetFields;
using texts::Catalogue;

// The sheet's colour slots for its chips: read as drawn, since the sheet is busy drawing then; a chosen
// swatch goes to the live sheet, which redraws.
class DrawnSlots final : public widgets::SwatchSlots {
  public:
    DrawnSlots(const TableOptionsSheet& drawn, gui::WeakEntity<TableOptionsSheet> sheet, gui::App& app)
        : sheet_(std::move(sheet)) {
        for (std::size_t slot = 0; slot < widgets::swatch_slot_count; ++slot)
            drawn_[slot] = drawn.swatch_slot(slot, app);
    }
    std::optional<std::uint64_t> swatch_slot(std::size_t slot, gui::App&) const override {
        return drawn_[slot < drawn_.size() ? slot : 0];
    }
    void set_swatch_slot(std::size_t slot, std::optional<std::uint64_t> swatch, gui::Window& window,
                         gui::App& app) override {
        sheet_controls::change_sheet(
            sheet_, window, app, [&](TableOptionsSheet& s) { s.set_swatch_slot(slot, swatch, window, app); });
    }

  private:
    std::array<std::optional<std::uint64_t>, widgets::swatch_slot_count> drawn_;
    gui::WeakEntity<TableOptionsSheet> sheet_;
};

gui::AnyElement section_label(std::string_view text) {
    return gui::div()
        .margin({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
        .text_size(gui::px(13))
        .font_weight(600)
        .child_text(std::string(text))
        .into_element();
}

std::string style_label(const TableOptionsSheetFields& fields) {
    for (const auto& style : fields.table_styles)
        if (style.id == fields.values.style) return style.name;
    return {};
}

std::vector<widgets::SwatchEntry> swatch_entries(const layout::model::SwatchBook& book) {
    std::vector<widgets::SwatchEntry> out;
    for (const sheets::ColourChoice& choice : sheets::swatch_colour_choices(book))
        out.push_back(
            {choice.key, choice.name, gui::hsla(choice.hue, choice.saturation, choice.lightness, 1)});
    return out;
}

}  // namespace

gui::AnyElement TableOptionsSheet::render(gui::Window&, gui::Context<TableOptionsSheet>& cx) {
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const auto weak = cx.weak_entity();
    const SheetFields<TableOptionsSheetFields> sheet(weak, &TableOptionsSheet::fields);
    const auto slots = std::make_shared<DrawnSlots>(*this, weak, app);
    const TableOptionsRequest& v = fields.values;
    const auto number = [&](std::string_view label, std::string id, std::optional<double> value,
                            std::uint16_t decimals, std::optional<std::string> suffix, auto change) {
        return widgets::labeled_num_row(std::string(label),
                                        widgets::NumField{.value = value,
                                                          .id = std::move(id),
                                                          .suffix = std::move(suffix),
                                                          .on_change = sheet.number(change),
                                                          .decimals = decimals},
                                        app);
    };
    const auto colours = [&](std::string_view label, std::size_t slot, std::string_view prefix) {
        return widgets::labeled_element_row(std::string(label),
                                            widgets::option_list(slots, slot, prefix, swatches, app), app);
    };
    using namespace sheet_controls;
    const std::optional<double> text_size =
        v.text_size ? std::optional<double>(static_cast<double>(*v.text_size)) : std::nullopt;

    auto body = gui::div().id("table-options").flex_col().gap(gui::px(8));
    std::move(body)
        .child(section_label(t.dtab_rows_and_columns))
        .child(number(t.dtab_heading_rows, "to-header", static_cast<double>(v.heading_rows), 0, std::nullopt,
                      to_header_changed))
        .child(number(t.dtab_closing_rows, "to-footer", static_cast<double>(v.closing_rows), 0, std::nullopt,
                      to_footer_changed))
        .child(number(t.dtab_column_width, "to-col-width", v.column_width, 1, "pt", to_col_width_changed))
        .child(number(t.dtab_row_height, "to-row-height", v.row_height, 1, "pt", to_row_height_changed))
        .child(section_label(t.dtab_look))
        .child(widgets::labeled_dropdown_row(std::string(t.dtab_table_style),
                                             gui_kit::button("to-style")
                                                 .label(style_label(fields))
                                                 .dropdown_menu([weak, sheet](gui::Window&, gui::App& a) {
                                                     auto entity = weak.upgrade();
                                                     return entity ? table_style_menu(
                                                                         {}, entity->read(a).fields, sheet)
                                                                   : std::vector<gui_kit::MenuItem>{};
                                                 }),
                                             app))
        .child(widgets::labeled_input_row(std::string(t.dtab_style_name),
                                          gui_kit::TextInput("to-style-name", fields.style_name_input), app))
        .child(gui_kit::checkbox("to-new-style", v.new_style, std::string(t.dtab_new_style),
                                 sheet.toggle(to_new_style_changed)))
        .child(colours(t.dtab_header_fill, 0, "to-header-fill"))
        .child(colours(t.dtab_alternate_fill, 1, "to-alternate"))
        .child(number(t.dtab_cell_inset, "to-inset", v.inset, 1, "pt", to_inset_changed))
        .child(number(t.dtab_line_width, "to-line-width", v.line_width, 2, "pt", to_line_width_changed))
        .child(colours(t.dtab_line_colour, 2, "to-line"))
        .child(number(t.dtab_outer_border, "to-border", v.border, 2, "pt", to_border_changed))
        .child(section_label(t.dtab_text_in_cells))
        .child(number(t.dtab_text_size, "to-text-size", text_size, 1, "pt", to_text_size_changed))
        .child(colours(t.dtab_text_colour, 3, "to-text"))
        .child(colours(t.dtab_header_text_colour, 4, "to-header-text"));

    sheets::SheetClick apply = sheets::confirm_sheet(
        weak, [](const TableOptionsSheet& s, gui::App& a) -> std::optional<sheets::SheetStep> {
            TableOptionsRequest request = s.fields.values;
            if (s.fields.style_name_input) request.style_name = s.fields.style_name_input.read(a).text();
            return [request = std::move(request)](Editor& e, gui::Window& w, EditorContext& ecx) {
                apply_table_options(e, request, w, ecx);
            };
        });
    std::vector<gui::AnyElement> rows;
    rows.push_back(
        gui_kit::ScrollView::up_to("table-options-scroll", 520).child(std::move(body)).into_element());
    return sheets::wide_sheet_frame(std::string(t.dtab_table_options), std::move(rows),
                                    sheets::sheet_buttons(std::string(t.objcmd_apply), std::move(apply), app),
                                    app);
}

void open_table_options_sheet(Editor& editor, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->cell_selection) return;
    const CellSelection cell = *tab->cell_selection;
    const layout::model::Document& document = tab->history().current_state().layout;
    const layout::model::Story* story = layout::model::find_story(document, cell.story);
    if (!story || cell.block >= story->blocks.size()) return;
    const auto* table = std::get_if<layout::model::Table>(&story->blocks[cell.block]);
    if (!table) return;

    TableOptionsSheet sheet;
    sheet.editor = cx.weak_entity();
    TableOptionsSheetFields& fields = sheet.fields;
    fields.table = *table;
    fields.table_styles = document.styles.tables;
    for (const auto& style : fields.table_styles) fields.offered.emplace_back(style.id, style.name);
    TableOptionsRequest& v = fields.values;
    v.story = cell.story;
    v.block = cell.block;
    v.row = cell.row;
    v.column = cell.column;
    v.heading_rows = table->header_rows;
    v.closing_rows = table->footer_rows;
    v.column_width = cell.column < table->columns.size() ? table->columns[cell.column] : 72.0;
    v.row_height = cell.row < table->rows.size() ? table->rows[cell.row] : 0.0;
    const std::string style = table->style.value_or("basic-table");
    // A style the document lacks keeps the defaults of the look.
    if (!sheet_controls::to_style_chosen(fields, style)) v.style = style;
    sheet.swatches = swatch_entries(document.swatches);
    fields.style_name_input = new_text_input(cx.app(), false, fields.values.style_name);
    open_sheet(editor, std::move(sheet), sheet_widths::table_options, window, cx);
}

}  // namespace quirel_app::editor::extras
