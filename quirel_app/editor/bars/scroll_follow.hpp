#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/div.hpp"
#include "gui/element.hpp"

namespace quirel_app::editor::bars {

// A row that scrolls across (it needs an id), scrolled once to centre its child at index `child` each
// time `key` changes, and only when that child is not wholly in view: the user's own scrolling stays
// until then. No child scrolls nothing. A plain wheel over the row, its children included, moves it
// across.
gui::AnyElement follow_child(gui::Div row, std::optional<std::size_t> child, std::uint64_t key);

}  // namespace quirel_app::editor::bars
