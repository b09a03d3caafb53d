#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/scroll_view.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/frame/text_sheet_parts.hpp"
#include "quirel_app/editor/tabs/tabs_sheet.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "texts/areas/objects.hpp"
#include "texts/areas/text_sheets.hpp"
#include "ui/palette.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::tabs {
namespace {

namespace model = layout::model;
using sheet_controls::SheetFields;
using sheet_controls::TabsSheetFields;

std::uint8_t align_value(const model::TabAlign& align) {
    return static_cast<std::uint8_t>(align.kind);
}

std::uint8_t leader_value(const std::optional<char32_t>& leader) {
    if (!leader) return 0;
    return *leader == U'_' ? 2 : 1;
}

gui::AnyElement stop_row(const model::TabStop& stop, std::size_t i,
                         const SheetFields<TabsSheetFields>& fields, const widgets::OptionColors& colors,
                         gui::App& app) {
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const std::string index = std::to_string(i);

    widgets::NumField position;
    position.value = static_cast<double>(stop.position);
    position.id = "tab-pos-" + index;
    position.prefix = std::string(t.textsheets_tabs_position);
    position.suffix = "pt";
    position.decimals = 1;
    position.on_change = fields.number(
        [i](TabsSheetFields& f, double value) { sheet_controls::tab_pos_changed(f, i, value); });

    auto remove =
        gui_kit::icon_button("tab-remove-" + index, "icons/close.svg", std::string(t.textsheets_tabs_remove))
            .on_click(fields.click([i](TabsSheetFields& f) { sheet_controls::tab_remove_clicked(f, i); }));

    const auto& align = widgets::option_set(widgets::OptionSet::tabs_1);
    const auto& leader = widgets::option_set(widgets::OptionSet::tabs_2);
    return gui::div()
        .id(gui::ElementId("tab-row-" + index))
        .flex_col()
        .gap(gui::px(6))
        .padding({gui::px(0), gui::px(0), gui::px(8), gui::px(0)})
        .border_widths({0, 0, 1, 0})
        .border_color(ui::ui_palette(app).border)
        .child(gui::div()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(8))
                   .child(gui::div().grow().min_w(gui::px(0)).child(std::move(position).into_element()))
                   .child(std::move(remove)))
        .child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::tabs_1), align_value(stop.align),
            options::tab_align_chosen(fields, i), std::string(align.prefix) + index, colors))
        .child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::tabs_2), leader_value(stop.leader),
            options::tab_leader_chosen(fields, i), std::string(leader.prefix) + index, colors))
        .into_element();
}

}  // namespace

std::vector<model::TabStop> normalized_tab_stops(std::vector<model::TabStop> stops) {
    for (model::TabStop& stop : stops)
        stop.position = std::isfinite(stop.position) ? std::clamp(stop.position, 0.0f, 2000.0f) : 0.0f;
    std::stable_sort(stops.begin(), stops.end(), [](const model::TabStop& a, const model::TabStop& b) {
        return a.position < b.position;
    });
    std::vector<model::TabStop> kept;
    for (const model::TabStop& stop : stops) {
        if (kept.size() == sheet_controls::kMostTabStops) break;
        if (!kept.empty() && std::abs(stop.position - kept.back().position) < 0.01f) continue;
        kept.push_back(stop);
    }
    return kept;
}

gui::AnyElement TabsSheet::render(gui::Window&, gui::Context<TabsSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const SheetFields<TabsSheetFields> fields(cx.weak_entity(), &TabsSheet::fields);
    const widgets::OptionColors colors = widgets::option_colors(app);

    auto list = gui::div().flex_col().gap(gui::px(8));
    if (this->fields.stops.empty())
        std::move(list).child(gui::div()
                                  .text_size(gui::px(13))
                                  .text_color(ui::ui_palette(app).muted)
                                  .child_text(std::string(t.textsheets_tabs_empty)));
    for (std::size_t i = 0; i < this->fields.stops.size(); ++i)
        std::move(list).child(stop_row(this->fields.stops[i], i, fields, colors, app));

    std::vector<gui::AnyElement> rows;
    rows.push_back(sheets::sheet_note(std::string(t.textsheets_tabs_hint), app).into_element());
    rows.push_back(gui_kit::ScrollView::up_to("tab-stops", 320).child(std::move(list)).into_element());
    rows.push_back(gui::div()
                       .flex_row()
                       .child(gui_kit::button("tab-add")
                                  .label(std::string(t.textsheets_tabs_add))
                                  .disabled(this->fields.stops.size() >= sheet_controls::kMostTabStops)
                                  .on_click(fields.click(&sheet_controls::add_tab_stop)))
                       .into_element());

    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const TabsSheet& sheet, gui::App&) {
        return std::optional<sheets::SheetStep>(
            [stops = normalized_tab_stops(sheet.fields.stops)](Editor& e, gui::Window& w, EditorContext& c) {
                refs::apply_tab_stops(e, stops, w, c);
            });
    });
    return sheets::sheet_frame(std::string(t.textsheets_tabs_title), std::move(rows),
                               sheets::sheet_buttons(std::string(t.textsheets_done), std::move(confirm), app),
                               app);
}

void open_tabs_sheet_window(Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    if (!attrs) {
        ui::show_toast({std::string(texts::current_texts<texts::ObjectsTexts>().click_into_text_first)}, app);
        return;
    }
    TabsSheet sheet;
    sheet.fields.stops = attrs->resolved.format.paragraph.tabs;
    sheet.editor = cx.weak_entity();
    sheet.editor_window = window.id();
    auto entity = app.new_entity<TabsSheet>([&](gui::Context<TabsSheet>&) { return std::move(sheet); });
    editor.services->open_sheet_dialog(gui::AnyView(entity), sheet_widths::tabs, window, app);
}

}  // namespace quirel_app::editor::tabs
