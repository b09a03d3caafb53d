#include "quirel_app/editor/para_extras/views/para_extras_view.hpp"

#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/para_extras/para_extras_edit.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/colour_rows.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::para_extras {
namespace {

namespace model = layout::model;
using Fields = sheet_controls::SheetFields<ParaExtrasSheet>;

std::vector<widgets::ColourChoice> colour_choices(const ParaExtrasSheet& sheet) {
    std::vector<widgets::ColourChoice> choices;
    for (const PaletteColour& c : sheet.palette)
        choices.push_back({c.colour, gui::hsla(c.hue, c.saturation, c.lightness, 1)});
    return choices;
}

gui::Div chip_row() {
    return gui::div().flex_row().flex_wrap().gap(gui::px(6));
}

gui::AnyElement number_row(std::string label, std::string id, double value, std::uint16_t decimals,
                           std::optional<std::string> suffix, std::optional<std::string> hint,
                           widgets::NumChange change, gui::App& app) {
    widgets::NumField field;
    field.value = value;
    field.id = std::move(id);
    field.decimals = decimals;
    field.suffix = std::move(suffix);
    if (hint) field.tooltip = std::pair{label, std::move(*hint)};
    field.on_change = std::move(change);
    return widgets::labeled_num_row(std::move(label), std::move(field), app);
}

std::optional<model::ParaRule>& rule_at(ParaExtrasSheet& sheet, std::size_t index) {
    return index == 0 ? sheet.rule_above : index == 1 ? sheet.rule_below : sheet.border;
}

// One rule block: its switch and, while it is shown, its thickness, distance and colour.
gui::AnyElement para_extras_rows(ParaExtrasSheet& sheet, std::size_t index, std::string title,
                                 const Fields& fields, const std::vector<widgets::ColourChoice>& choices,
                                 gui::App& app) {
    static constexpr const char* keys[] = {"above", "below", "border"};
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const std::string key = std::string("extras-") + keys[index];
    const std::optional<model::ParaRule>& rule = rule_at(sheet, index);
    const bool shown = rule && rule->on;

    auto block = gui::div()
                     .flex_col()
                     .gap(gui::px(6))
                     .child(gui_kit::checkbox(key, shown, std::move(title),
                                              fields.toggle([index](ParaExtrasSheet& s, bool on) {
                                                  sheet_controls::extras_rule_on_changed(s, index, on);
                                              })));
    if (!shown) return std::move(block).into_element();

    std::move(block)
        .child(number_row(std::string(t.textsheets_extras_thickness), key + "-weight", rule->weight, 1, "pt",
                          std::nullopt, fields.number([index](ParaExtrasSheet& s, double value) {
                              sheet_controls::extras_rule_weight_changed(s, index, value);
                          }),
                          app))
        .child(number_row(std::string(t.textsheets_extras_distance), key + "-offset", rule->offset, 1, "pt",
                          std::string(t.textsheets_extras_distance_hint),
                          fields.number([index](ParaExtrasSheet& s, double value) {
                              sheet_controls::extras_rule_offset_changed(s, index, value);
                          }),
                          app));
    auto chips = chip_row();
    const auto slot = static_cast<widgets::ExtrasSlot>(index);
    const std::optional<model::ColorRef> current = rule->color;
    for (std::size_t i = 0; i < choices.size(); ++i)
        std::move(chips).child(widgets::extras_colour_row(
            choices[i], i, slot, current,
            [fields, index, slot](const model::ColorRef& colour, gui::Window& w, gui::App& a) {
                fields.change(w, a, [&](ParaExtrasSheet& s) {
                    widgets::pick_extras_colour(rule_at(s, index), slot, colour);
                });
            },
            app));
    std::move(block).child(
        widgets::labeled_div_row(std::string(t.textsheets_extras_colour), std::move(chips), app));
    return std::move(block).into_element();
}

ParaExtrasRequest request_of(const ParaExtrasSheet& sheet) {
    ParaExtrasRequest request;
    request.decor.rule_above = sheet.rule_above;
    request.decor.rule_below = sheet.rule_below;
    request.decor.border = sheet.border;
    request.decor.shading = sheet.shading ? model::ThreeState<model::ColorRef>(*sheet.shading)
                                          : model::set_to_none<model::ColorRef>();
    if (sheet.drop_lines != 0) request.drop_cap = {sheet.drop_lines, sheet.drop_letters};
    return request;
}

}  // namespace

gui::AnyElement para_extras_sheet_render(ParaExtrasSheet& sheet, gui::Window&,
                                         gui::Context<ParaExtrasSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const Fields fields(cx.weak_entity());
    const std::vector<widgets::ColourChoice> choices = colour_choices(sheet);
    const auto& drop = widgets::option_set(widgets::OptionSet::para_extras);

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_div_row(
        std::string(t.textsheets_drop_cap),
        gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::para_extras), sheet.drop_lines,
            options::extras_drop_lines_chosen(fields), drop.prefix, widgets::option_colors(app))),
        app));
    if (sheet.drop_lines != 0)
        rows.push_back(number_row(std::string(t.textsheets_extras_letters), "extras-drop-chars",
                                  sheet.drop_letters, 0, std::nullopt,
                                  std::string(t.textsheets_extras_letters_hint),
                                  fields.number(&sheet_controls::extras_drop_chars_changed), app));
    rows.push_back(para_extras_rows(sheet, 0, std::string(t.textsheets_extras_above), fields, choices, app));
    rows.push_back(para_extras_rows(sheet, 1, std::string(t.textsheets_extras_below), fields, choices, app));
    rows.push_back(para_extras_rows(sheet, 2, std::string(t.textsheets_extras_border), fields, choices, app));
    rows.push_back(gui_kit::checkbox("extras-shading", sheet.shading.has_value(),
                                     std::string(t.textsheets_extras_shading),
                                     fields.toggle(&sheet_controls::extras_shading_changed)));
    if (sheet.shading) {
        auto chips = chip_row();
        for (std::size_t i = 0; i < choices.size(); ++i)
            std::move(chips).child(widgets::para_extras_colour_row(
                choices[i], i, sheet.shading,
                [fields](const model::ColorRef& colour, gui::Window& w, gui::App& a) {
                    fields.change(w, a, [&](ParaExtrasSheet& s) { s.shading = colour; });
                },
                app));
        rows.push_back(
            widgets::labeled_div_row(std::string(t.textsheets_extras_colour), std::move(chips), app));
    }
    rows.push_back(gui::div().h(gui::px(4)).into_element());

    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const ParaExtrasSheet& s, gui::App&) {
        return std::optional<sheets::SheetStep>(
            [request = request_of(s)](Editor& e, gui::Window& w, EditorContext& c) {
                apply_para_extras(e, request, w, c);
            });
    });
    return sheets::sheet_frame(std::string(t.textsheets_extras_title), std::move(rows),
                               sheets::sheet_buttons(std::string(t.textsheets_done), std::move(confirm), app),
                               app);
}

}  // namespace quirel_app::editor::para_extras
