#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "color_management/screen_colors.hpp"
#include "gui/div.hpp"
#include "layout/model/style_resolve.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/objects.hpp"
#include "ui/color_math.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::para_extras {
namespace {

namespace model = layout::model;

PaletteColour palette_colour(model::ColorRef reference, const model::Color& colour) {
    const color_management::Rgb8 rgb = color_management::display_rgb(colour);
    const ui::Hsla hsl = ui::to_hsla({rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f});
    return {std::move(reference), hsl.h, hsl.s, hsl.l};
}

}  // namespace

gui::AnyElement ParaExtrasSheet::render(gui::Window& window, gui::Context<ParaExtrasSheet>& cx) {
    return draw ? draw(*this, window, cx) : gui::div().into_element();
}

std::vector<PaletteColour> extras_palette(const model::SwatchBook& book) {
    std::vector<PaletteColour> palette;
    const model::Color black = model::Process{model::Cmyk{0, 0, 0, 1}};
    palette.push_back(palette_colour(black, black));
    for (const model::Swatch& swatch : book.swatches) {
        if (palette.size() == palette_size) break;
        palette.push_back(palette_colour(model::SwatchRef{swatch.id}, swatch.color));
    }
    return palette;
}

void open_para_extras(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    if (!attrs) {
        ui::show_toast({std::string(texts::current_texts<texts::ObjectsTexts>().click_into_text_first)},
                       cx.app());
        return;
    }
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const model::Document& document = tab->history().current_state().layout;
    ParaExtrasSheet sheet;
    const model::ParaDecor& decor = attrs->resolved.decor;
    sheet.rule_above = decor.rule_above;
    sheet.rule_below = decor.rule_below;
    sheet.border = decor.border;
    if (decor.shading && *decor.shading) sheet.shading = **decor.shading;
    if (const auto& drop = attrs->resolved.format.paragraph.drop_cap) {
        sheet.drop_lines = drop->lines;
        sheet.drop_letters = drop->chars;
    }
    sheet.palette = extras_palette(document.swatches);
    gui::App& app = cx.app();
    const std::optional<model::ParaRule>* rules[] = {&sheet.rule_above, &sheet.rule_below, &sheet.border};
    for (std::size_t i = 0; i < 3; ++i) {
        const double weight = *rules[i] ? (*rules[i])->weight : 1.0;
        sheet.weight_inputs[i] = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
            gui_kit::InputState input(app);
            input.set_text(fmt::format("{}", weight));
            return input;
        });
    }
    sheet.editor = cx.weak_entity();
    auto entity =
        app.new_entity<ParaExtrasSheet>([&](gui::Context<ParaExtrasSheet>&) { return std::move(sheet); });
    editor.services->open_sheet_dialog(gui::AnyView(entity), sheet_width, window, app);
}

void open_paragraph_extras(Editor& editor, gui::Window& window, EditorContext& cx) {
    open_para_extras(editor, window, cx);
}

}  // namespace quirel_app::editor::para_extras
