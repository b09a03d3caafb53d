#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/bars/scroll_follow.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The regions of the workspace that are built beside it: the workspace lays them out, each
// region's own file builds its content.
namespace quirel_app::editor {

namespace bars {
struct StripRange;
}

// What the tool-rail column holds: the rail with the fill-and-outline chips and, in the advanced mode,
// the default-colours link under its buttons, then the "rail" tour anchor.
std::vector<gui::AnyElement> rail_column_children(Editor& editor, gui::Window& window, EditorContext& cx);

// The controls of the context bar, in order; called again for the overflow row's "more" menu.
std::vector<gui::AnyElement> context_bar(Editor& editor, gui::Window& window, EditorContext& cx);

// The status bar under the canvas ("status-bar").
gui::AnyElement status_bar(Editor& editor, gui::Window& window, EditorContext& cx);

// The pages strip's spreads, at most the first 500, then nothing more.
std::vector<gui::AnyElement> pages_strip_spreads(Editor& editor, gui::Window& window, EditorContext& cx);
// The spreads the strip row shows near its scroll position (bars::strip_range), the space of the others
// kept, and the index among them of the current spread when it is built; `view` is what the row hands
// on to the next render (follow_child).
struct ShownStrip {
    std::vector<gui::AnyElement> children;
    std::optional<std::size_t> current;
    std::shared_ptr<bars::FollowedView> view;
};
ShownStrip shown_strip_spreads(const bars::StripRange& range);

// The rows of the print-check page, one per finding; none when the document is ready to print.
std::vector<gui::AnyElement> print_check_list(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
