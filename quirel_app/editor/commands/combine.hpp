#pragma once

#include <cstdint>
#include <span>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// The Object menu's "Combine Shapes" operations, in menu order.
enum class CombineOp : std::uint8_t { Unite, MinusFront, Intersect, Exclude, MinusBack };

// Replaces the selected shapes of the first selected object's list by one path shape; its id, or none
// when they cannot be combined (the document is then unchanged).
std::optional<layout::model::Id> combine_items(layout::model::Document& document,
                                               std::span<const layout::model::Id> ids, CombineOp op);

// One step "Combine shapes" selecting the new shape, or a toast.
void combine_shapes(Editor& editor, gui::Window& window, EditorContext& cx, CombineOp op);

}  // namespace quirel_app::editor::commands
