#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "gui/element.hpp"
#include "gui/geometry.hpp"

namespace gui_kit {

// Rows [first, last) of a list.
struct RowRange {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

// Where a list was laid out and what of it the window showed (window pixels), as a frame saw them.
struct SeenRows {
    std::optional<gui::Bounds> list;
    std::optional<gui::Bounds> visible;
};

// The rows of `count`, each `pitch` apart, that reach into what was seen of the list; `unseen` until
// a frame has seen it.
RowRange rows_in_view(std::size_t count, float pitch, const SeenRows& seen, RowRange unseen);

// Only the rows that show are built, since a long list laid out whole would cost every frame dearly:
// this element, laid over the whole list, notes what the frame saw and draws the next frame again
// when other rows than `built` show.
gui::AnyElement rows_watcher(std::shared_ptr<SeenRows> seen, std::size_t count, float pitch, RowRange built);

}  // namespace gui_kit
