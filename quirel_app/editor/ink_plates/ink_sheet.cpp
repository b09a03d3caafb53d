#include "quirel_app/editor/ink_plates/ink_sheet.hpp"

#include <utility>

#include "quirel_app/editor/ink_plates/plate_preview_task.hpp"

namespace quirel_app::editor::ink_plates {

void spawn_plate_preview(InkSheet& sheet, gui::Context<InkSheet>& cx, PlateRenderer render) {
    const std::uint64_t generation = ++sheet.preview.generation;
    if (sheet.chosen >= sheet.plates.size()) return;
    PlateJobInput input;
    for (const LabelledPlate& p : sheet.plates)
        if (const auto* spot = std::get_if<SpotPlate>(&p.plate)) input.spot_inks.push_back(spot->name);
    input.plate = sheet.plates[sheet.chosen].plate;
    input.page = sheet.snapshot;
    plate_preview_task<InkSheet>(
        cx.app(), cx.weak_entity(), plate_render_on_pool(cx.app(), std::move(input), std::move(render)),
        generation,
        [](InkSheet& s, std::optional<PlatePicture> picture, std::uint64_t g, gui::Context<InkSheet>& c) {
            if (set_plate_preview(s.preview, std::move(picture), g)) c.notify();
        });
}

}  // namespace quirel_app::editor::ink_plates
