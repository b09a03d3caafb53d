#pragma once

#include <cstdint>

namespace layout::model {

// Where the text of a frame or a cell sits in its height.
enum class VerticalAlign : std::uint8_t { Top, Center, Bottom, Justify };

}  // namespace layout::model
