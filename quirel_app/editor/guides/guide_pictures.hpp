#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quirel_app::editor {

// The picture of the guide at this position: a 640 × 400 baseline JPEG kept in the program.
std::span<const std::uint8_t> guide_picture(std::size_t index);

}  // namespace quirel_app::editor
