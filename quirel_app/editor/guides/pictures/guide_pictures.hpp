#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quirel_app::editor {

inline constexpr std::size_t guide_picture_count = 12;

// The picture of the guide at this position: a 640 × 400 baseline JPEG kept in the program; empty past
// the last guide.
std::span<const std::uint8_t> guide_picture(std::size_t index);

}  // namespace quirel_app::editor
