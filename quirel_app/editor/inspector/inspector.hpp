#pragma once

#include <optional>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor.hpp"

// The inspector's tab bodies and the sections the Design tab puts together.
namespace quirel_app::editor {

// The bodies of the inspector's Design, Styles and Pages tabs.
gui::AnyElement inspector_body(Editor& editor, gui::Window& window, EditorContext& cx);
gui::AnyElement inspector_styles(Editor& editor, gui::Window& window, EditorContext& cx);
gui::AnyElement inspector_pages(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor

namespace quirel_app::editor::inspector {

// The paragraph section, with text at the caret or a text frame selected; nothing otherwise.
std::optional<gui::AnyElement> paragraph_section(Editor& editor, gui::Window& window, EditorContext& cx);
// The frame section of the one selected item: a text frame's settings, or those of text along a
// shape; nothing for other items.
std::optional<gui::AnyElement> frame_section(Editor& editor, const layout::model::Item& item,
                                             gui::Window& window, EditorContext& cx);
// "Position and look" of the selected items; nothing without a selection.
std::optional<gui::AnyElement> object_section(Editor& editor, gui::Window& window, EditorContext& cx);
// The page setup summed up, with nothing selected.
gui::AnyElement design_document_group(Editor& editor, gui::Window& window, EditorContext& cx);
// The document's colours, always last.
gui::AnyElement design_colours_group(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::inspector
