#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace docimport {

// The heading level (1 to 3) a word processor's paragraph style name stands for, in the
// languages whose programs name their heading styles differently ("Heading 2", "Überschrift 1").
std::optional<std::uint8_t> heading_level_of_style(std::string_view name);

}  // namespace docimport
