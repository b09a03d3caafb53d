#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The position, size and turn fields of the inspector and the context bar.
namespace quirel_app::editor {

// "geo-x" and "geo-y" put the left or top of the item's page box at the value, "geo-w" and "geo-h" give
// the box that extent (points); other fields and a locked item change nothing.
void set_object_geometry(Editor& editor, gui::Window& window, EditorContext& cx, layout::model::Id id,
                         std::string_view field, double value);

// Turns every selected unlocked item about the centre of its bounds until its turn angle is `degrees`.
void set_object_turn(Editor& editor, gui::Window& window, EditorContext& cx, double degrees);

}  // namespace quirel_app::editor
