#pragma once

#include <optional>

#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Turns a shape into a text frame along its edge, the caret in its new story; the target is the item the
// canvas was clicked on, else the first selected one.
void place_text_on_path(Editor& editor, std::optional<layout::model::Id> target, gui::Window& window,
                        EditorContext& cx);

// The shape as a text frame of a new empty story; none when it is not a shape (or, inside, a line).
std::optional<layout::model::Id> shape_to_text_frame(layout::model::Document& document, layout::model::Id id,
                                                     bool along_edge);

}  // namespace quirel_app::editor
