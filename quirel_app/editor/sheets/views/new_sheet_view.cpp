#include "quirel_app/editor/sheets/views/new_sheet_view.hpp"

#include <string>
#include <utility>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheets {
namespace {

using sheet_controls::NewSheetFields;
using Fields = sheet_controls::SheetFields<NewSheetFields>;
using Settings = layout::samples::NewDocumentSettings;

struct LengthRow {
    std::string_view id;
    std::string_view texts::Catalogue::*label;
    std::string_view texts::Catalogue::*facing_label;  // when the pages face each other
    double Settings::*value;
};

constexpr LengthRow length_rows[] = {
    {"new-w", &texts::Catalogue::docsheet_width, nullptr, &Settings::width},
    {"new-h", &texts::Catalogue::docsheet_height, nullptr, &Settings::height},
    {"new-m-top", &texts::Catalogue::docsheet_margin_top, nullptr, &Settings::margin_top},
    {"new-m-bottom", &texts::Catalogue::docsheet_margin_bottom, nullptr, &Settings::margin_bottom},
    {"new-m-inside", &texts::Catalogue::docsheet_margin_left, &texts::Catalogue::docsheet_margin_inside,
     &Settings::margin_inside},
    {"new-m-outside", &texts::Catalogue::docsheet_margin_right, &texts::Catalogue::docsheet_margin_outside,
     &Settings::margin_outside},
    {"new-gutter", &texts::Catalogue::docsheet_gutter, nullptr, &Settings::gutter},
    {"new-bleed", &texts::Catalogue::docsheet_bleed, nullptr, &Settings::bleed},
    {"new-slug", &texts::Catalogue::docsheet_slug, nullptr, &Settings::slug},
};

gui::AnyElement size_presets(const NewSheetFields& f, const Fields& fields, gui::App& app) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    const auto presets = document_presets();
    widgets::RowAction choose = [fields, presets](std::size_t i, gui::Window& w, gui::App& a) {
        if (i >= presets.size()) return;
        fields.change(w, a, [&](NewSheetFields& n) { apply_page_preset(n, presets[i]); });
    };
    auto grid = gui::div().grid(4).gap(gui::px(8));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const DocumentPreset& p = presets[i];
        std::move(grid).child(widgets::new_size_row(text.*p.name, {p.width, p.height}, i,
                                                    {f.settings.width, f.settings.height}, f.unit, choose,
                                                    app));
    }
    return std::move(grid).into_element();
}

gui::AnyElement orient_and_units(const NewSheetFields& f, const Fields& fields, gui::App& app) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    const widgets::OptionSet set = widgets::OptionSet::new_sheet;
    return gui::div()
        .flex_row()
        .items_center()
        .gap(gui::px(8))
        .child(gui_kit::Button("new-orient")
                   .label(std::string(text.docsheet_turn_page))
                   .on_click(fields.click(sheet_controls::new_orient_clicked)))
        .child(gui::div()
                   .id("new-units")
                   .w(gui::px(240))
                   .flex_col()
                   .child(widgets::option_group<std::uint8_t>(
                       app, widgets::option_items<std::uint8_t>(set), static_cast<std::uint8_t>(f.unit),
                       options::new_units_chosen(fields), widgets::option_set(set).prefix,
                       widgets::option_colors(app))))
        .into_element();
}

gui::AnyElement length_fields(const NewSheetFields& f, const Fields& fields, gui::App& app) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    auto grid = gui::div().grid(2).gap(gui::px(8));
    for (const LengthRow& row : length_rows) {
        const doc_format::Units unit = f.unit;
        auto field = length_shown(std::string(row.id), f.settings.*row.value, unit,
                                  fields.number([id = row.id, unit](NewSheetFields& n, double typed) {
                                      sheet_controls::new_length_changed(n, id, unit, typed);
                                  }));
        if (row.id == "new-slug")
            field.tooltip = std::pair{std::string(text.docsheet_slug), std::string(text.docsheet_slug_tip)};
        const auto label = f.settings.facing && row.facing_label ? row.facing_label : row.label;
        std::move(grid).child(widgets::labeled_num_row(std::string(text.*label), std::move(field), app));
    }
    return std::move(grid).into_element();
}

widgets::NumField count_field(std::string id, double value, widgets::NumChange on_change) {
    widgets::NumField field;
    field.id = std::move(id);
    field.value = value;
    field.on_change = std::move(on_change);
    return field;
}

gui::AnyElement count_fields(const NewSheetFields& f, const Fields& fields, gui::App& app) {
    const auto& text = texts::current_texts<texts::Catalogue>();
    return gui::div()
        .grid(2)
        .gap(gui::px(8))
        .child(widgets::labeled_num_row(std::string(text.docsheet_pages),
                                        count_field("new-pages", static_cast<double>(f.settings.pages),
                                                    fields.number(sheet_controls::new_pages_changed)),
                                        app))
        .child(widgets::labeled_num_row(
            std::string(text.docsheet_columns),
            count_field("new-cols", f.settings.columns, fields.number(sheet_controls::new_cols_changed)),
            app))
        .into_element();
}

std::optional<SheetStep> new_sheet_step(const NewSheet& sheet, gui::App&) {
    return SheetStep([settings = sheet.fields.settings, unit = sheet.fields.unit, mode = sheet.mode()](
                         Editor& e, gui::Window& w, EditorContext& cx) {
        apply_document_setup(e, settings, unit, mode, w, cx);
    });
}

}  // namespace

void apply_page_preset(NewSheetFields& fields, const DocumentPreset& preset) {
    sheet_controls::choose_page_size(fields, {preset.width, preset.height, preset.page_count, preset.margin,
                                              preset.bleed, preset.columns, preset.facing});
}

gui::AnyElement new_sheet_render(NewSheet& sheet, gui::Window&, gui::Context<NewSheet>& cx) {
    gui::App& app = cx.app();
    const auto& text = texts::current_texts<texts::Catalogue>();
    const Fields fields(cx.weak_entity(), &NewSheet::fields);
    const NewSheetFields& f = sheet.fields;
    const bool setup = sheet.mode() == 1;

    std::vector<gui::AnyElement> rows;
    rows.push_back(size_presets(f, fields, app));
    rows.push_back(orient_and_units(f, fields, app));
    rows.push_back(length_fields(f, fields, app));
    rows.push_back(count_fields(f, fields, app));
    rows.push_back(gui_kit::checkbox("new-facing", f.settings.facing, std::string(text.docsheet_facing),
                                     fields.toggle(sheet_controls::new_facing_changed)));
    if (!setup)
        rows.push_back(gui_kit::checkbox("new-primary", f.settings.primary_text_frame,
                                         std::string(text.docsheet_primary),
                                         fields.toggle(sheet_controls::new_primary_changed)));
    rows.push_back(sheet_note(std::string(text.docsheet_bleed_note), app).into_element());
    return sheet_frame(std::string(setup ? text.win_menu_document_setup : text.win_menu_new_document),
                       std::move(rows),
                       sheet_buttons(std::string(setup ? text.docsheet_apply : text.docsheet_create),
                                     confirm_sheet(cx.weak_entity(), new_sheet_step), app),
                       app);
}

}  // namespace quirel_app::editor::sheets
