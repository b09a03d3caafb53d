#pragma once

#include "quirel_app/editor/editor_fwd.hpp"

// The fill-and-outline chips and the "Reset" link under the tool rail.
namespace quirel_app::editor::bars {

// Each selected item's fill and outline, as its object style resolves them, change places; one "Look"
// step, none without a selection.
void swap_fill_and_outline(Editor& editor, gui::Window& window, EditorContext& cx);

// No fill and a 1 pt black outline on every selected item; one "Look" step.
void reset_look(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::bars
