#include <array>
#include <string>
#include <utility>

#include "color_management/screen_colors.hpp"
#include "gui/div.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/views/swatch_sheet.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_object.hpp"

namespace quirel_app::editor::sheets {

namespace {

using texts::InspectorObjectTexts;

gui::Rgba preview_colour(const layout::model::Color& colour) {
    const color_management::Rgb8 rgb = color_management::display_rgb(colour);
    return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f};
}

gui::AnyElement channel_fields(const SwatchSheet& sheet, const gui::WeakEntity<SwatchSheet>& self,
                               gui::App& app) {
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    const sheet_controls::SheetFields<sheet_controls::SwatchSheetFields> fields(self, &SwatchSheet::channels);
    const std::array<std::pair<char, std::string_view>, 4> channels{{{'C', text.inspobj_channel_c},
                                                                     {'M', text.inspobj_channel_m},
                                                                     {'Y', text.inspobj_channel_y},
                                                                     {'K', text.inspobj_channel_k}}};
    const std::array<double, 4> values{sheet.channels.c, sheet.channels.m, sheet.channels.y,
                                       sheet.channels.k};
    auto column = gui::div().flex_col().grow().shrink(1).min_w(gui::px(0)).gap(gui::px(8));
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const char letter = channels[i].first;
        widgets::NumField field;
        field.value = values[i];
        field.id = std::string("swatch-") + letter;
        field.suffix = "%";
        field.decimals = 0;
        field.on_change = fields.number([letter](sheet_controls::SwatchSheetFields& f, double v) {
            sheet_controls::swatch_component_changed(f, letter, v);
        });
        std::move(column).child(
            widgets::labeled_num_row(std::string(channels[i].second), std::move(field), app));
    }
    return std::move(column).into_element();
}

}  // namespace

gui::AnyElement SwatchSheet::render(gui::Window&, gui::Context<SwatchSheet>& cx) {
    gui::App& app = cx.app();
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    const gui::WeakEntity<SwatchSheet> self = cx.weak_entity();
    const sheet_controls::SheetFields<sheet_controls::SwatchSheetFields> fields(self, &SwatchSheet::channels);

    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(text.inspobj_name),
                                              gui_kit::TextInput("swatch-name", name_input), app));
    rows.push_back(gui::div()
                       .flex_row()
                       .gap(gui::px(12))
                       .child(gui::div()
                                  .id("swatch-preview")
                                  .w(gui::px(56))
                                  .h(gui::px(56))
                                  .flex_none()
                                  .rounded(8)
                                  .bg(preview_colour(swatch_sheet_colour(*this))))
                       .child(channel_fields(*this, self, app))
                       .into_element());
    rows.push_back(gui_kit::checkbox("swatch-spot", channels.spot, std::string(text.inspobj_spot_colour),
                                     fields.toggle(&sheet_controls::swatch_spot_changed)));
    rows.push_back(sheet_note(std::string(text.inspobj_spot_note), app).into_element());

    auto apply = confirm_sheet<SwatchSheet>(
        self, [](const SwatchSheet& sheet, gui::App& a) -> std::optional<SheetStep> {
            SwatchRequest request = swatch_sheet_request(sheet, sheet.name_input.read(a).text());
            return SheetStep([request = std::move(request)](Editor& e, gui::Window& w, EditorContext& ecx) {
                apply_swatch(e, request, w, ecx);
            });
        });
    return sheet_frame(std::string(mode == 1 ? text.inspobj_change_colour : text.inspobj_new_colour),
                       std::move(rows), sheet_buttons(std::string(text.inspobj_apply), std::move(apply), app),
                       app);
}

}  // namespace quirel_app::editor::sheets
