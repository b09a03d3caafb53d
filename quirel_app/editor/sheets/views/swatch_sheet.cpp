#include "quirel_app/editor/sheets/views/swatch_sheet.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "texts/areas/inspector_object.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::sheets {

namespace model = layout::model;

namespace {

constexpr std::uint8_t kChange = 1;

double percent(float value, float tint = 1.0f) {
    return static_cast<double>(value) * std::clamp(tint, 0.0f, 1.0f) * 100.0;
}

// The four channels of a CMYK colour, else nothing.
std::optional<sheet_controls::SwatchSheetFields> cmyk_channels(const model::Process& process, float tint) {
    const auto* cmyk = std::get_if<model::Cmyk>(&process);
    if (!cmyk) return std::nullopt;
    sheet_controls::SwatchSheetFields fields;
    fields.c = percent(cmyk->c, tint);
    fields.m = percent(cmyk->m, tint);
    fields.y = percent(cmyk->y, tint);
    fields.k = percent(cmyk->k, tint);
    return fields;
}

}  // namespace

SwatchSheetStart swatch_sheet_start(const model::SwatchBook& book, std::uint8_t mode,
                                    std::optional<std::uint64_t> swatch) {
    SwatchSheetStart start;
    start.channels.c = 60;
    start.channels.y = 20;
    const model::Swatch* found =
        mode == kChange && swatch ? model::find_swatch_by_id(book, *swatch) : nullptr;
    if (!found) return start;
    start.name = found->name;
    const auto* spot = std::get_if<model::Spot>(&found->color);
    const auto channels = spot ? cmyk_channels(spot->alternate, spot->tint)
                               : cmyk_channels(std::get<model::Process>(found->color), 1.0f);
    if (channels) {
        start.channels = *channels;
    } else {
        start.channels = {.c = 0, .m = 0, .y = 0, .k = 100};
        start.kept = found->color;
    }
    start.channels.spot = spot != nullptr;
    return start;
}

model::Color swatch_sheet_colour(const SwatchSheet& sheet) {
    const sheet_controls::SwatchSheetFields& f = sheet.channels;
    if (sheet.kept && !f.edited) return *sheet.kept;
    const model::Process cmyk = model::Cmyk{static_cast<float>(f.c / 100.0), static_cast<float>(f.m / 100.0),
                                            static_cast<float>(f.y / 100.0), static_cast<float>(f.k / 100.0)};
    if (!f.spot) return cmyk;
    return model::Spot{.name = {}, .tint = 1.0f, .alternate = cmyk};
}

SwatchRequest swatch_sheet_request(const SwatchSheet& sheet, std::string_view typed_name) {
    std::string name(ui::trim_unicode_space(typed_name));
    if (name.empty()) name = texts::current_texts<texts::InspectorObjectTexts>().inspobj_new_colour;
    model::Color colour = swatch_sheet_colour(sheet);
    if (auto* spot = std::get_if<model::Spot>(&colour)) spot->name = name;
    SwatchRequest request{.edit = std::nullopt, .name = std::move(name), .color = std::move(colour)};
    if (sheet.mode == kChange) request.edit = sheet.swatch_id;
    return request;
}

void open_new_colour_window(Editor& editor, std::uint8_t mode, std::optional<std::uint64_t> swatch,
                            gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    SwatchSheetStart start = swatch_sheet_start(state->layout.swatches, mode, swatch);
    SwatchSheet sheet{.mode = mode,
                      .swatch_id = swatch.value_or(0),
                      .editor = cx.weak_entity(),
                      .name_input = new_text_input(cx.app(), false, std::move(start.name)),
                      .channels = start.channels,
                      .kept = std::move(start.kept)};
    sheet.name_input.update(cx.app(), [](gui_kit::InputState& input, auto&) {
        input.placeholder = texts::current_texts<texts::InspectorObjectTexts>().inspobj_new_colour;
    });
    open_sheet(editor, std::move(sheet), swatch_sheet_width, window, cx);
}

}  // namespace quirel_app::editor::sheets
