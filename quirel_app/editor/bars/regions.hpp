#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

// The regions of the workspace that are built beside it: the workspace lays them out, each
// region's own file builds its content.
namespace quirel_app::editor {

// What the tool-rail column holds: the rail with the fill-and-outline chips and, in the advanced mode,
// the default-colours link under its buttons, then the "rail" tour anchor.
std::vector<gui::AnyElement> rail_column_children(Editor& editor, gui::Window& window, EditorContext& cx);

// The controls of the context bar, in order; called again for the overflow row's "more" menu.
std::vector<gui::AnyElement> context_bar(Editor& editor, gui::Window& window, EditorContext& cx);

// The status bar under the canvas ("status-bar").
gui::AnyElement status_bar(Editor& editor, gui::Window& window, EditorContext& cx);

// The pages strip's spreads, at most the first 500, then nothing more.
std::vector<gui::AnyElement> pages_strip_spreads(Editor& editor, gui::Window& window, EditorContext& cx);
// The strip's spread that holds the current page; none without a document or past the shown spreads.
std::optional<std::size_t> current_strip_spread(const Editor& editor);

// The rows of the print-check page, one per finding; none when the document is ready to print.
std::vector<gui::AnyElement> print_check_list(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
