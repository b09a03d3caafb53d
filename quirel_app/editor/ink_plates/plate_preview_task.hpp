#pragma once

#include <cstdint>
#include <optional>

#include "quirel_app/editor/ink_plates/plate_render.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor::ink_plates {

// Waits for the render job and hands its picture, or none, with the request's generation to the
// sheet, which keeps only the latest request's. A sheet closed meanwhile ends the task.
template <typename Sheet>
void plate_preview_task(
    gui::App& app, gui::WeakEntity<Sheet> sheet, gui::Task<std::optional<PlatePicture>> job,
    std::uint64_t generation,
    std::type_identity_t<tasks::InApp<Sheet, std::optional<PlatePicture>, std::uint64_t>> set_plate_preview) {
    tasks::start_task(app, std::move(sheet), std::nullopt, std::move(job), tasks::EveryOutcome{},
                      [generation, then = std::move(set_plate_preview)](
                          Sheet& s, std::optional<PlatePicture> picture, gui::Window*,
                          gui::Context<Sheet>& cx) { then(s, std::move(picture), generation, cx); });
}

// The job on the background pool: it only reads the shared page.
inline gui::Task<std::optional<PlatePicture>> plate_render_on_pool(gui::App& app, PlateJobInput input,
                                                                   PlateRenderer render = plate_renderer()) {
    return app.background_spawn(
        [input = std::move(input), render = std::move(render)] { return plate_render_job(input, render); });
}

}  // namespace quirel_app::editor::ink_plates
