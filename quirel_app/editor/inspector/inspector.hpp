#pragma once

#include <optional>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The inspector's tab bodies, and the sections the Design tab stacks under each other.
namespace quirel_app::editor {

// The bodies of the inspector's Design, Styles and Pages tabs.
gui::AnyElement inspector_body(Editor& editor, gui::Window& window, EditorContext& cx);
gui::AnyElement inspector_styles(Editor& editor, gui::Window& window, EditorContext& cx);
gui::AnyElement inspector_pages(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor

namespace quirel_app::editor::inspector {

// Alignment, spacing and the other paragraph settings of the text in hand; nothing without text.
std::optional<gui::AnyElement> paragraph_section(Editor& editor, gui::Window& window, EditorContext& cx);
// Columns, insets and the like of a selected text frame, or the settings of text along a shape;
// nothing for other items.
std::optional<gui::AnyElement> frame_section(Editor& editor, const layout::model::Item& item,
                                             gui::Window& window, EditorContext& cx);
// Geometry, fill, outline, effects and arrangement of the selected items; nothing without any.
std::optional<gui::AnyElement> object_section(Editor& editor, gui::Window& window, EditorContext& cx);
// A summary of the page setup, shown while nothing is selected.
gui::AnyElement design_document_group(Editor& editor, gui::Window& window, EditorContext& cx);
// The document's swatches, at the foot of the tab.
gui::AnyElement design_colours_group(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::inspector
