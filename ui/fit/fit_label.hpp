#pragma once

#include <optional>
#include <string>

#include "gui/div.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"

namespace ui::fit {

// The element clipped both ways, on one line, ending text that overflows with "…".
gui::Div truncate_text(gui::Div element);

// A label that fits the width it gets on its lines: cut with "…" and its full text as a tooltip
// when too long, or hidden altogether below `hide_below` once cut. Whether the text fits is
// learnt while the frame is prepared, so a change shows one frame later.
struct FitLabel {
    std::optional<float> hide_below;
    gui::ElementId id;
    std::string text;
    // The caller's styling (text style, colour, flex settings); it becomes the outer element.
    gui::Div base = gui::div();
    // Lines the text may wrap onto before it is cut, after a whole word where it can be.
    int lines = 1;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement fit_label_render(FitLabel label, gui::Window& window, gui::App& app);

}  // namespace ui::fit
