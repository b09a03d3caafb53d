#pragma once

#include <cstdint>
#include <optional>

#include "geometry/point.hpp"
#include "gui/geometry.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::text {

// Where a position of the caret's story is drawn: the caret's top and bottom in view pixels (from the
// canvas's top-left), with the canvas's bounds in the window.
struct CaretSegment {
    geometry::Point top;
    geometry::Point bottom;
    gui::Bounds canvas;
};
// The page a position of the caret's story is drawn on; none before the story is composed.
std::optional<std::uint64_t> caret_page(Editor& editor, layout::model::TextPos at);

std::optional<CaretSegment> caret_view_segment(Editor& editor, layout::model::TextPos at, gui::App& app);

// When a key or a press asked for it: pans the canvas the least that shows the caret's head with a
// margin, and forgets the request; the current page follows the view. True when the view moved.
bool reveal_caret(Editor& editor, gui::App& app);

}  // namespace quirel_app::editor::text
