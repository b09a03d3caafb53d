#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gui/scene.hpp"

namespace shell {

// An embedded picture (an article's picture, a sample preview, a thumbnail) ready to draw: PNG or
// JPEG only, at most 16 MiB and 8192 pixels a side, reduced to fit 480 × 480. None for anything
// else. Pure, so any thread may call it.
std::shared_ptr<const gui::Image> decode_picture(std::span<const std::uint8_t> bytes);

}  // namespace shell
