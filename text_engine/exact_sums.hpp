#pragma once

#include <vector>

#include "text_engine/line_breaking.hpp"

namespace text_engine {

// Whether splitting any of the boxes of `items` at a byte within it, each piece as wide as the pen moves
// over it, leaves the breaker's prefix sums at the other items the same bit for bit, and every piece as
// wide as nothing less than zero. It holds when every pen difference within a box is a float as it stands
// and every sum of widths is a double as it stands, so that no sum is rounded however it is grouped.
// `pen` holds the pen before every byte and one more.
bool splits_keep_sums(const std::vector<BreakItem>& items, const std::vector<float>& pen);

}  // namespace text_engine
