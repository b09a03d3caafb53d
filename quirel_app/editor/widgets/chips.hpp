#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/div.hpp"
#include "gui/element_id.hpp"

namespace quirel_app::editor::widgets {

// A square colour chip, bordered 2 in the primary colour when selected; without a colour it shows a
// slash in the danger colour. Returned as a div so the caller can attach its click and tooltip.
gui::Div swatch_chip(gui::ElementId id, std::optional<gui::Rgba> color, float size, bool selected,
                     gui::App& app);
gui::Div paint_chip(std::string name, std::optional<gui::Rgba> color, float size, bool selected,
                    gui::App& app);
// The 22 px chip of a repeated item, its id by name and index.
gui::Div swatch_chip_fixed(std::string name, std::int64_t index, std::optional<gui::Rgba> color,
                           bool selected, gui::App& app);

// The id of a repeated item: the name and its index.
gui::ElementId indexed_id(std::string_view name, std::int64_t index);

}  // namespace quirel_app::editor::widgets
