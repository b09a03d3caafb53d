#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "layout/model/story.hpp"

namespace layout::compose {

// The paragraph's text without its inline objects, as running headers and headings show it.
std::string plain_paragraph_text(const model::Para& para);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

// The plain text, trimmed: how a heading is named.
std::string heading_text(const model::Para& para);

// IEEE 754 total order of doubles as a signed integer order, so that placements sort the same way on every
// machine, negative zero and NaN included.
std::int64_t total_order_key(double value);

}  // namespace layout::compose
