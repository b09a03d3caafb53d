#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ui::components {

// The index the arrow, Home and End keys move a selection to among `count` choices, kept within
// them (a selection outside the list counts as past its end); nothing for other keys or no choices.
std::optional<std::size_t> stepped_index(std::string_view key, std::size_t selected, std::size_t count);

// The same, and nothing when the index would stay where it is.
std::optional<std::size_t> changed_index(std::string_view key, std::size_t selected, std::size_t count);

}  // namespace ui::components
