#pragma once

#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/style.hpp"

namespace gui_kit {

// The raised look of dialogs, popovers and menus in the current theme mode.
std::vector<gui::BoxShadow> popover_shadows(gui::App& app);
// The two-ring focus outline of buttons and fields.
std::vector<gui::BoxShadow> focus_ring(gui::App& app);

// An icon of the set at a size, in the current text colour.
gui::Svg icon(std::string path, float size = 16);

// The rest of a row's width for a text on one line, cut short with an ellipsis when it is longer.
gui::Div one_line_fill();

// The card the kit shows as a tooltip: a title and, when given, a key label at its right.
gui::AnyElement tooltip_card(gui::App& app, std::string title,
                             std::optional<std::string> keys = std::nullopt);

}  // namespace gui_kit
