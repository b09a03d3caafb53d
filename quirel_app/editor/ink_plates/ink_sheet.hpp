#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gui/entity.hpp"
#include "quirel_app/editor/ink_plates/plate_render.hpp"
#include "quirel_app/editor/sheet_draw.hpp"

namespace quirel_app::editor::ink_plates {

struct LabelledPlate {
    std::string label;
    InkPlate plate;
};

// The ink plates sheet's state: its plates, the page it shows and the chosen plate's preview.
struct InkSheet {
    std::vector<LabelledPlate> plates;
    std::shared_ptr<const layout::scene::PageScene> snapshot;
    std::size_t chosen = 0;
    PlatePreview preview;

    gui::AnyElement render(gui::Window& window, gui::Context<InkSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
};

// Renders the chosen plate in the background; only the newest request's picture reaches the sheet, so
// quick choices end with the last one's. A chosen index past the plates renders nothing.
void spawn_plate_preview(InkSheet& sheet, gui::Context<InkSheet>& cx,
                         PlateRenderer render = plate_renderer());

}  // namespace quirel_app::editor::ink_plates
