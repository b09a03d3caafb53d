#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "gui/div.hpp"
#include "gui/element.hpp"

namespace quirel_app::editor::bars {

// A row that scrolls across (it needs an id), scrolled once to centre its child at index `child` each
// time `key` changes, and only when that child is not wholly in view: the user's own scrolling stays
// until then. No child scrolls nothing. A plain wheel over the row, its children included, moves it
// across.
// With a view, the row also hands its scroll state and width on to the next render, and asks for another
// frame when it shows content past the stretch that render built.
struct FollowedView {
    std::shared_ptr<gui::Div::InteractiveState> scroll;
    float width = 0;
    // In the row's content, unscrolled.
    float built_from = -std::numeric_limits<float>::infinity();
    float built_to = std::numeric_limits<float>::infinity();
};
gui::AnyElement follow_child(gui::Div row, std::optional<std::size_t> child, std::uint64_t key,
                             std::shared_ptr<FollowedView> view = nullptr);

}  // namespace quirel_app::editor::bars
